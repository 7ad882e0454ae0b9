// The simulated machine: one folder that describes a computer's USB topology, its volumes and
// its user folders. The platform stand-ins read it; tests build it with MachineBuilder and
// people change it with the kestro-machine tool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestro::machine {

// Environment variable that names the folder of the machine the stand-ins serve.
inline constexpr const char* kMachineVariable = "KESTRO_MACHINE";

enum class NodeKind {
    HostController,     // a USB host controller ("\\.\HCDn")
    Hub,                // root hub (parent is a host controller) or external/internal hub
    UsbDevice,          // a USB device on a hub port (possibly composite)
    UsbInterface,       // one function of a composite USB device ("&MI_nn")
    StorageController,  // a non-USB storage controller (SATA)
    Disk,               // a disk with a disk interface
    Hid,                // a HID interface
};

// One device node of the machine's device tree. Which fields matter depends on the kind.
struct Node {
    std::string id;  // short id, unique in the machine ("n7")
    NodeKind kind = NodeKind::UsbDevice;
    std::string parent;      // id of the parent node; empty for roots
    std::string plugId;      // id of the device that was plugged and brought this node
    std::string instanceId;  // device instance id ("USB\VID_05DD&PID_E003\SER")
    std::string driverKey;   // driver key registry property

    // HostController
    int hcdIndex = -1;

    // Hub
    std::string hubName;  // symbolic link name that opens the hub, without "\\.\"
    int portCount = 0;

    // UsbDevice and Hub below a hub; UsbInterface and Hid carry the ids of their device
    int port = 0;  // 1-based port on the parent hub
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t releaseNumber = 0x0100;
    std::optional<std::string> serial;        // serial string descriptor; none: no descriptor
    std::vector<uint16_t> languages{0x0409};  // string descriptor 0
    bool firstLanguageFails = false;          // string requests with languages[0] fail

    // Disk
    uint32_t deviceNumber = 0;
    int busType = 0;         // storage bus type: 7 USB, 11 SATA
    std::string bsdName;     // whole-disk BSD name ("disk2")
    std::string diskSerial;  // serial of a non-USB disk as the disk reports it

    // Hid
    int interfaceNumber = -1;  // "&mi_NN" of the interface path, -1 for none
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint32_t inputReportLength = 0;   // bytes, report id byte included
    uint32_t outputReportLength = 0;  // bytes, report id byte included
    std::string hidPath;              // device interface path
    std::string manufacturer;
    std::string product;
};

// A mounted volume on a disk.
struct Volume {
    std::string name;     // volume name; mounted at "Volumes/<name>" in the machine folder
    std::string diskId;   // node id of the disk
    std::string drive;    // Windows drive letter with colon ("E:"), or empty
    std::string bsdName;  // BSD name of the volume ("disk2s1")
    bool writeProtected = false;
    std::optional<uint64_t> freeBytes;  // reported free space; none: the host's figure
};

// Where a TCP connection that a dongle opens to a port of a receiver in its network leads: a
// port of this host's loopback interface. Connections never leave loopback.
struct ReceiverPort {
    std::string address;  // the receiver's IPv4 address as dotted text ("192.168.43.1")
    uint16_t port = 0;    // the receiver's server port
    uint16_t loopbackPort = 0;
};

// The nodes and volumes of a USB device that has left the machine for a while (a device that
// restarts re-enumerates: it leaves and comes back as it was).
struct DepartedDevice {
    std::vector<Node> nodes;  // the device node first, in the machine's order
    std::vector<Volume> volumes;
};

class Machine {
  public:
    // A new, empty machine in `root` (the folder is created with its user folders).
    static Machine create(const std::filesystem::path& root);
    // The machine stored in `root`; throws std::runtime_error when it cannot be read.
    static Machine load(const std::filesystem::path& root);
    // A machine with no devices, no volumes and no folder (KESTRO_MACHINE unset).
    static Machine empty() { return Machine({}); }
    // The folder named by KESTRO_MACHINE, or none when the variable is unset or empty.
    static std::optional<std::filesystem::path> currentRoot();

    // Writes machine.json atomically (readers never see half a file).
    void save() const;

    // The machine folder; empty for the empty machine, which has no folders at all (the
    // folder accessors below then return empty paths, and callers must not use them).
    const std::filesystem::path& root() const { return root_; }
    bool hasFolder() const { return !root_.empty(); }
    double timeFactor() const { return timeFactor_; }
    void setTimeFactor(double factor) { timeFactor_ = factor; }
    // Language id of the user interface (0x0409 English, 0x0804 simplified Chinese).
    uint16_t uiLanguage() const { return uiLanguage_; }
    void setUiLanguage(uint16_t language) { uiLanguage_ = language; }
    // Free space reported for the system disk (the machine's own folders, outside every
    // volume); none: the host's figure.
    std::optional<uint64_t> systemFreeBytes() const { return systemFreeBytes_; }
    void setSystemFreeBytes(std::optional<uint64_t> bytes) { systemFreeBytes_ = bytes; }
    // The free space reported for the disk that holds `hostPath`: its volume's or the system
    // disk's; none when the host's figure stands.
    std::optional<uint64_t> reportedFreeBytes(const std::filesystem::path& hostPath) const;
    // Language id of the system's default language, used where a user has none.
    uint16_t systemLanguage() const { return systemLanguage_; }
    void setSystemLanguage(uint16_t language) { systemLanguage_ = language; }

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<Volume>& volumes() const { return volumes_; }
    const std::vector<ReceiverPort>& receiverPorts() const { return receiverPorts_; }
    // The loopback port behind `port` of the receiver at `address`; none when it is not mapped.
    std::optional<uint16_t> loopbackPortOf(const std::string& address, uint16_t port) const;

    const Node* find(const std::string& id) const;
    const Node* parentOf(const Node& node) const;
    std::vector<const Node*> childrenOf(const std::string& id) const;
    const Volume* volumeByDrive(char driveLetter) const;
    const Volume* volumeByBsdName(const std::string& bsdName) const;
    // The volume whose folder holds `hostPath`, or null.
    const Volume* volumeContaining(const std::filesystem::path& hostPath) const;
    // Whether `hostPath` lies on a write-protected volume.
    bool onWriteProtectedVolume(const std::filesystem::path& hostPath) const;

    std::filesystem::path volumeFolder(const Volume& volume) const;
    // The folder of drive `letter`: C is the system drive, others are volumes; empty if none.
    std::filesystem::path driveFolder(char letter) const;
    std::filesystem::path systemDriveFolder() const;  // drive C:
    std::filesystem::path homeFolder() const;
    std::filesystem::path publicFolder() const;
    std::filesystem::path appDataFolder() const;
    std::filesystem::path tempFolder() const;
    // The local socket on which the dongle stand-in serves the HID interface `nodeId`: one
    // message per report, the report id byte first.
    std::filesystem::path hidSocketPath(const std::string& nodeId) const;

    // Mutation, used by the topology code; ids are handed out in creation order.
    std::string newId();
    Node& addNode(Node node);
    void addVolume(Volume volume);
    // Sets the write protection and reported free space of the volume on `driveLetter`; false
    // when the drive has no volume.
    bool setVolumeState(char driveLetter, bool writeProtected, std::optional<uint64_t> freeBytes);
    // Maps a receiver's port to a loopback port, replacing an earlier mapping of that port.
    void mapReceiverPort(const ReceiverPort& mapping);
    // Removes the nodes of one plugged device and the volumes on its disks; false when unknown.
    bool removePlugged(const std::string& plugId);
    // Takes out the USB device that holds node `nodeId` (its nearest UsbDevice ancestor, or the
    // node itself), everything below it and the volumes on its disks; none when not there.
    std::optional<DepartedDevice> removeDeviceOf(const std::string& nodeId);
    // Puts a departed device back; nodes and volumes that are there already stay as they are.
    void restore(const DepartedDevice& device);

  private:
    explicit Machine(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path inMachine(const char* relative) const;

    std::filesystem::path root_;
    double timeFactor_ = 1.0;
    uint16_t uiLanguage_ = 0x0409;
    std::optional<uint64_t> systemFreeBytes_;
    uint16_t systemLanguage_ = 0x0409;
    int nextNumber_ = 1;
    std::vector<Node> nodes_;
    std::vector<Volume> volumes_;
    std::vector<ReceiverPort> receiverPorts_;

    friend struct MachineFile;
};

// Reads the description stored in `root`, lets `change` alter it and saves it when `change`
// returns true; one such update at a time per machine folder, across processes. False when the
// description could not be read or was not saved.
bool updateDescription(const std::filesystem::path& root,
                       const std::function<bool(Machine&)>& change);

const char* toString(NodeKind kind);
std::optional<NodeKind> nodeKindFromString(const std::string& text);

}  // namespace kestro::machine
