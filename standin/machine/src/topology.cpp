/*
 * Builds the nodes and volumes that a plugged device adds to a simulated machine, and finds them
 * again by plug id. A table maps each shape to a layout and USB ids; plug() copies the row and
 * hands it to a one-shot Plugger, whose run() checks the options, draws a plug id, settles the
 * serial and then creates nodes from the attachment point downwards. Parents must exist before
 * their children, because a child stores its parent's id and may copy its vendor and product ids.
 * The plug id stamped on the created nodes is what findPlugged() searches for later.
 */
#include "kestro/machine/topology.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <tuple>

namespace kestro::machine {

namespace {

// How the functions of a device hang in the device tree.
enum class Layout {
    OwnHubWithKeypad,     // own hub: storage device and keypad device side by side
    OwnHubWithHidDevice,  // own hub: storage device and a composite HID device (keypad, Wi-Fi)
    Composite,            // one composite device: storage, keypad and Wi-Fi functions
    CompositeHidOnly,     // one composite device: keypad and Wi-Fi functions
    PlainStorage,         // one storage device
    Sata,                 // a disk on a storage controller
};

// One row of kShapes. A product id of 0 or an empty default volume marks a part that the layout
// does not have. Composite rows carry the same product id twice, because storage and HID are
// functions of one device there.
struct ShapeInfo {
    Shape shape;
    const char* name;
    Layout layout;
    uint16_t vendorId;
    uint16_t storageProductId;
    uint16_t hidProductId;
    const char* defaultVolume;
};

// The row order is also the order in which shapeNames() lists the shapes and the usage text prints
// them.
constexpr ShapeInfo kShapes[] = {
    {Shape::Kestro, "kestro", Layout::OwnHubWithKeypad, kKestroVendorId, 0xE003, 0xE002, "KESTRO"},
    {Shape::KestroWwVx10, "kestro-ww-vx10", Layout::OwnHubWithHidDevice, kKestroVendorId, 0xE005,
     0xE004, "KESTRO"},
    {Shape::KestroEmeaVx10, "kestro-emea-vx10", Layout::OwnHubWithHidDevice, kKestroVendorId,
     0xE007, 0xE004, "KESTRO"},
    {Shape::KestroLaVx10, "kestro-la-vx10", Layout::OwnHubWithHidDevice, kKestroVendorId, 0xE008,
     0xE004, "KESTRO"},
    {Shape::KestroWwVx20, "kestro-ww-vx20", Layout::Composite, kKestroVendorId, 0xE012, 0xE012,
     "KESTRO"},
    {Shape::KestroEmeaVx20, "kestro-emea-vx20", Layout::Composite, kKestroVendorId, 0xE013, 0xE013,
     "KESTRO"},
    {Shape::KestroLaVx20, "kestro-la-vx20", Layout::Composite, kKestroVendorId, 0xE014, 0xE014,
     "KESTRO"},
    {Shape::KestroOneVx15, "kestro-one-vx15", Layout::CompositeHidOnly, kKestroVendorId, 0, 0xE009,
     ""},
    {Shape::KestroOneVx25, "kestro-one-vx25", Layout::CompositeHidOnly, kKestroVendorId, 0, 0xE015,
     ""},
    {Shape::UsbStick, "usb-stick", Layout::PlainStorage, 0x0781, 0x5581, 0, "USBSTICK"},
    {Shape::SataDisk, "sata-disk", Layout::Sata, 0, 0, 0, "DISK"},
};

// Device setup class GUIDs that name the driver keys of each kind of node.
constexpr const char* kUsbClass = "{36fc9e60-c465-11cf-8056-444553540000}";
constexpr const char* kDiskClass = "{4d36e967-e325-11ce-bfc1-08002be10318}";
constexpr const char* kHidClass = "{745a17a0-74d3-11d0-b6fe-00a0c90f57da}";
constexpr const char* kHdcClass = "{4d36e96a-e325-11ce-bfc1-08002be10318}";
// Interface class GUIDs that end hub names and HID interface paths.
constexpr const char* kHubInterface = "{f18a0e88-c30c-11d0-8815-00a0c906bed8}";
constexpr const char* kHidInterface = "{4d1e55b2-f16f-11cf-88cb-001111000030}";

constexpr int kRootHubPorts = 8;
constexpr int kExternalHubPorts = 4;
constexpr int kDongleHubPorts = 2;
// addHostController() refuses index 10, so the controllers it creates lie between HCD0 and HCD9.
constexpr int kHostControllers = 10;

// Relies on a row in kShapes for the shape passed in: the search result is dereferenced directly,
// so a new enumerator needs its row in the table.
const ShapeInfo& infoOf(Shape shape) {
    return *std::find_if(std::begin(kShapes), std::end(kShapes),
                         [&](const ShapeInfo& info) { return info.shape == shape; });
}

// Goes through C varargs, so values must be plain types that match the pattern, such as const
// char* and not std::string. Output beyond 255 characters is cut off; serials, whose length is
// free, are therefore joined with + by the callers.
std::string format(const char* pattern, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

// The number in a node id ("n12" -> 12), used to make instance ids and keys unique.
unsigned numberOf(const std::string& id) {
    // Skips the one-character prefix. stoul throws when no digits follow, so the ids from newId()
    // must keep the form of a single character and a number.
    return static_cast<unsigned>(std::stoul(id.substr(1)));
}

// Four digits are a minimum width: node n12 gives a key ending in 0012, n12345 one ending in
// 12345. Unique node numbers thus keep the keys of one class distinct.
std::string driverKey(const char* setupClass, const std::string& id) {
    return format("%s\\%04u", setupClass, numberOf(id));
}

// A serial that Windows accepts inside a device instance id.
bool usableInInstanceId(const std::string& serial) {
    // all_of is true for an empty string, hence the separate test. A serial such as "AB-1" fails
    // on the hyphen, and addUsbDevice() and addDisk() then generate an id instead.
    return !serial.empty() && std::all_of(serial.begin(), serial.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
}

// The interface path that opens a HID interface, derived from its instance id.
std::string hidInterfacePath(const std::string& instanceId) {
    // For example HID\X\7&6F70000C&0&0000 becomes \\?\hid#x#7&6f70000c&0&0000# followed by the
    // interface GUID.
    std::string path = "\\\\?\\";
    for (char c : instanceId) {
        path += c == '\\' ? '#' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return path + "#" + kHidInterface;
}

// Carries out one plug operation. It keeps references to the machine, row and options, which must
// outlive it, and gathers the ids of the created disk and HID nodes in result_ as the add
// functions run.
class Plugger {
  public:
    Plugger(Machine& machine, const ShapeInfo& info, const PlugOptions& options)
        : machine_(machine), info_(info), options_(options) {}

    PlugResult run() {
        checkOptions();
        // Drawn before the first node is created, since add() stamps it on nodes and the default
        // serial is computed from it.
        result_.plugId = machine_.newId();
        // withoutSerial wins over a given serial. With neither, the plug id supplies one: plug n12
        // gets KS0000000012.
        serial_ = options_.withoutSerial ? std::nullopt
                  : options_.serial      ? options_.serial
                                    : std::optional(format("KS%010u", numberOf(result_.plugId)));
        switch (info_.layout) {
            case Layout::OwnHubWithKeypad: {
                std::string hub = addHub(attachPoint(), kDongleHubPorts, 0x05E3, 0x0608);
                addDisk(addUsbDevice({hub, 1}, info_.storageProductId));
                // The keypad hangs directly on its USB device here, with no interface node
                // between; -1 makes addHid() leave the MI part out of the instance id.
                addHid(addUsbDevice({hub, 2}, info_.hidProductId), -1, false);
                break;
            }
            case Layout::OwnHubWithHidDevice: {
                std::string hub = addHub(attachPoint(), kDongleHubPorts, 0x05E3, 0x0608);
                addDisk(addUsbDevice({hub, 1}, info_.storageProductId));
                std::string hidDevice = addUsbDevice({hub, 2}, info_.hidProductId);
                // The keypad is created before Wi-Fi in each layout that has both, and hidIds
                // keeps that order for callers.
                addHid(addInterface(hidDevice, 0), 0, false);
                addHid(addInterface(hidDevice, 1), 1, true);
                break;
            }
            case Layout::Composite: {
                std::string device = addUsbDevice(attachPoint(), info_.storageProductId);
                // Storage takes interface 0, which moves keypad and Wi-Fi to 1 and 2; without
                // storage they are 0 and 1. The numbers end up in the instance ids and HID paths.
                addDisk(addInterface(device, 0));
                addHid(addInterface(device, 1), 1, false);
                addHid(addInterface(device, 2), 2, true);
                break;
            }
            case Layout::CompositeHidOnly: {
                std::string device = addUsbDevice(attachPoint(), info_.hidProductId);
                addHid(addInterface(device, 0), 0, false);
                addHid(addInterface(device, 1), 1, true);
                break;
            }
            case Layout::PlainStorage:
                addDisk(addUsbDevice(attachPoint(), info_.storageProductId));
                break;
            case Layout::Sata:
                addSataDisk();
                break;
        }
        return result_;
    }

  private:
    // A place to plug something in: the node id of a hub and a port number counted from 1.
    struct Port {
        std::string hub;
        int number;
    };

    bool hasStorage() const { return info_.layout != Layout::CompositeHidOnly; }

    // Runs before newId() and the first add(), so options rejected here leave the node tree as it
    // was.
    void checkOptions() const {
        // A shape without a disk never reaches addVolume(), so a drive or volume name would be
        // dropped silently if it were accepted.
        if (!hasStorage() && (!options_.drive.empty() || !options_.volume.empty())) {
            throw std::invalid_argument(std::string(info_.name) + " has no storage volume");
        }
        if (!options_.drive.empty()) {
            const std::string& drive = options_.drive;
            if (drive.size() != 2 || drive[1] != ':' ||
                !std::isalpha(static_cast<unsigned char>(drive[0]))) {
                throw std::invalid_argument("a drive is a letter and a colon, not " + drive);
            }
            if (std::toupper(static_cast<unsigned char>(drive[0])) == 'C') {
                throw std::invalid_argument("drive C: is the system drive");
            }
            if (machine_.volumeByDrive(drive[0]) != nullptr) {
                throw std::invalid_argument("drive " + drive + " is taken");
            }
        }
        // Counts only the external hubs in front of the device; the own hub of a dongle layout
        // comes on top. 0 attaches straight to a root hub.
        if (options_.behindHubs < 0 || options_.behindHubs > 5) {
            throw std::invalid_argument("between 0 and 5 external hubs");
        }
    }

    // Creates the part common to all nodes and returns the stored node, so that the caller fills
    // in the rest in place. The parent id is copied before addNode() runs, so it may refer to a
    // string inside another node.
    Node& add(NodeKind kind, const std::string& parent) {
        Node node;
        node.id = machine_.newId();
        node.kind = kind;
        node.parent = parent;
        node.plugId = result_.plugId;
        return machine_.addNode(std::move(node));
    }

    // The root hub of a host controller that has a free port; a new controller when all are full.
    Port rootPort() {
        for (const Node& controller : machine_.nodes()) {
            if (controller.kind != NodeKind::HostController) {
                continue;
            }
            for (const Node* hub : machine_.childrenOf(controller.id)) {
                if (int port = freePort(*hub); port != 0) {
                    return {hub->id, port};
                }
            }
        }
        // A new root hub has no children yet, so port 1 is free without a search.
        return {addHostController(), 1};
    }

    // Returns the lowest unoccupied port, or 0 when the hub is full, which works because ports
    // count from 1. With children on ports 1 and 3 the answer is 2, so a gap is filled before
    // higher ports are used.
    int freePort(const Node& hub) const {
        for (int port = 1; port <= hub.portCount; ++port) {
            auto children = machine_.childrenOf(hub.id);
            if (std::none_of(children.begin(), children.end(),
                             [&](const Node* child) { return child->port == port; })) {
                return port;
            }
        }
        return 0;
    }

    // Host controllers and their root hubs belong to the machine, not to a plugged device.
    std::string addHostController() {
        // Takes one past the highest index in use and does not fill gaps: HCD0 and HCD2 lead to
        // HCD3.
        int index = 0;
        for (const Node& node : machine_.nodes()) {
            if (node.kind == NodeKind::HostController) {
                index = std::max(index, node.hcdIndex + 1);
            }
        }
        if (index >= kHostControllers) {
            throw std::invalid_argument("every port of every host controller is taken");
        }
        Node& controller = add(NodeKind::HostController, "");
        // add() has stamped the current plug id on the node; it has to be taken off here and again
        // on the root hub.
        controller.plugId.clear();
        controller.hcdIndex = index;
        // Node number and index both enter the id: controller n12 with index 0 ends in
        // 3&11583665&0&A0.
        controller.instanceId =
            format("PCI\\VEN_8086&DEV_A36D&SUBSYS_00000000&REV_10\\3&%08x&0&%02X",
                   0x11583659u + numberOf(controller.id), 0xA0 + index);
        controller.driverKey = driverKey(kUsbClass, controller.id);
        // The id is copied out before the next add(), so nothing here depends on the controller
        // reference staying valid while a node is appended.
        const std::string controllerId = controller.id;

        // Unlike addHub(), this sets no port. The show command takes port 0 as the mark of a root
        // hub.
        Node& hub = add(NodeKind::Hub, controllerId);
        hub.plugId.clear();
        hub.instanceId = format("USB\\ROOT_HUB30\\4&%08x&0&0", 0x2d6f7a00u + numberOf(hub.id));
        hub.driverKey = driverKey(kUsbClass, hub.id);
        hub.portCount = kRootHubPorts;
        hub.hubName =
            format("USB#ROOT_HUB30#4&%08x&0&0#%s", 0x2d6f7a00u + numberOf(hub.id), kHubInterface);
        return hub.id;
    }

    // Builds a fresh chain of external hubs, each in port 1 of the one before, and returns port 1
    // of the last. With behindHubs = 2 that is root port, hub A, hub B, and the result is port 1
    // of B. Hubs from earlier plugs are not reused, because rootPort() looks only at hubs directly
    // under a controller.
    Port attachPoint() {
        Port port = rootPort();
        for (int level = 0; level < options_.behindHubs; ++level) {
            port = {addHub(port, kExternalHubPorts, 0x2109, 0x2813), 1};
        }
        return port;
    }

    std::string addHub(const Port& at, int ports, uint16_t vendorId, uint16_t productId) {
        Node& hub = add(NodeKind::Hub, at.hub);
        hub.port = at.number;
        hub.vendorId = vendorId;
        hub.productId = productId;
        hub.portCount = ports;
        // hubName below repeats this id with # in place of each backslash and the hub interface
        // GUID at the end. Both must change together to keep naming the same hub.
        hub.instanceId = format("USB\\VID_%04X&PID_%04X\\5&%08x&0&%d", vendorId, productId,
                                0x1a2b0000u + numberOf(hub.id), at.number);
        hub.driverKey = driverKey(kUsbClass, hub.id);
        hub.hubName = format("USB#VID_%04X&PID_%04X#5&%08x&0&%d#%s", vendorId, productId,
                             0x1a2b0000u + numberOf(hub.id), at.number, kHubInterface);
        return hub.id;
    }

    std::string addUsbDevice(const Port& at, uint16_t productId) {
        Node& device = add(NodeKind::UsbDevice, at.hub);
        device.port = at.number;
        device.vendorId = info_.vendorId;
        device.productId = productId;
        // The serial is stored as given even when it cannot serve in the instance id; only the id
        // falls back to a generated ending. Device n12 on port 2 then ends in 5&3c4d000c&0&2.
        device.serial = serial_;
        device.firstLanguageFails = options_.firstLanguageFails;
        device.instanceId =
            format("USB\\VID_%04X&PID_%04X\\", info_.vendorId, productId) +
            (serial_ && usableInInstanceId(*serial_)
                 ? *serial_
                 : format("5&%08x&0&%d", 0x3c4d0000u + numberOf(device.id), at.number));
        device.driverKey = driverKey(kUsbClass, device.id);
        return device.id;
    }

    std::string addInterface(const std::string& deviceId, int number) {
        // A copy, so that the device's values stay usable whatever add() does to the machine's
        // node storage. deviceId must name an existing node, as the ids returned by addUsbDevice()
        // do.
        const Node device = *machine_.find(deviceId);
        Node& function = add(NodeKind::UsbInterface, deviceId);
        function.vendorId = device.vendorId;
        function.productId = device.productId;
        function.interfaceNumber = number;
        // The middle part comes from the device's number, not the interface's, so sibling
        // interfaces share it: interface 1 of device n12 ends in 6&4e5f000c&0&0001.
        function.instanceId =
            format("USB\\VID_%04X&PID_%04X&MI_%02X\\6&%08x&0&%04d", device.vendorId,
                   device.productId, number, 0x4e5f0000u + numberOf(device.id), number);
        function.driverKey = driverKey(kUsbClass, function.id);
        return function.id;
    }

    // Starts at 1 on a machine without disks, else goes one past the highest number in use: disks
    // 1 and 3 lead to 4.
    uint32_t nextDeviceNumber() const {
        uint32_t number = 1;
        for (const Node& node : machine_.nodes()) {
            if (node.kind == NodeKind::Disk) {
                number = std::max(number, node.deviceNumber + 1);
            }
        }
        return number;
    }

    // Does what USB and SATA disks share, including the entry in result_. The instance id is left
    // to the caller, as its form depends on the bus.
    Node& addDiskNode(const std::string& parent, int busType) {
        // Determined before add(), so the scan covers just the disks that were there already.
        const uint32_t deviceNumber = nextDeviceNumber();
        Node& disk = add(NodeKind::Disk, parent);
        disk.busType = busType;
        disk.deviceNumber = deviceNumber;
        // The BSD number runs one ahead of the device number: device number 1 is disk2, and its
        // volume becomes disk2s1.
        disk.bsdName = format("disk%u", deviceNumber + 1);
        disk.driverKey = driverKey(kDiskClass, disk.id);
        result_.diskId = disk.id;
        return disk;
    }

    void addDisk(const std::string& parent) {
        Node& disk = addDiskNode(parent, 7);
        // With serial KS0000000012 the id ends in KS0000000012&0; without a usable serial, disk
        // n15 ends in 7&5a6b000f&0&0.
        const std::string tail = serial_ && usableInInstanceId(*serial_)
                                     ? *serial_
                                     : format("7&%08x&0", 0x5a6b0000u + numberOf(disk.id));
        disk.instanceId = "USBSTOR\\DISK&VEN_KESTRO&PROD_USB_DISK&REV_1.00\\" + tail + "&0";
        addVolume(disk);
    }

    void addSataDisk() {
        // Has no parent, like a host controller, but keeps its plug id and so belongs to the
        // plugged disk.
        Node& controller = add(NodeKind::StorageController, "");
        controller.instanceId = format("PCI\\VEN_8086&DEV_A352&SUBSYS_00000000&REV_10\\3&%08x&0&B8",
                                       0x11583659u + numberOf(controller.id));
        controller.driverKey = driverKey(kHdcClass, controller.id);
        Node& disk = addDiskNode(controller.id, 11);
        disk.diskSerial = serial_.value_or("");
        disk.instanceId =
            "SCSI\\DISK&VEN_&PROD_KESTRO_SSD\\" +
            (serial_ ? *serial_ : format("4&%08x&0&000000", 0x2b9c0000u + numberOf(disk.id)));
        addVolume(disk);
    }

    void addVolume(const Node& disk) {
        Volume volume;
        // A default name gives way to a numbered one when it is taken, while a name the caller
        // asked for is used exactly or refused by the check below.
        volume.name =
            options_.volume.empty() ? freeVolumeName(info_.defaultVolume) : options_.volume;
        if (options_.volume.empty() == false) {
            for (const Volume& other : machine_.volumes()) {
                if (other.name == volume.name) {
                    throw std::invalid_argument("volume " + volume.name + " is mounted already");
                }
            }
        }
        volume.diskId = disk.id;
        volume.drive = options_.drive;
        if (!volume.drive.empty()) {
            // checkOptions() has established the form of a letter and a colon, so only the letter
            // needs work: "e:" is stored as "E:".
            volume.drive[0] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(volume.drive[0])));
        }
        volume.bsdName = disk.bsdName + "s1";
        machine_.addVolume(std::move(volume));
    }

    // Tries the bare name first and then counts from 2: KESTRO, KESTRO2, KESTRO3. The loop ends
    // because only finitely many names can be taken.
    std::string freeVolumeName(const std::string& base) const {
        for (int number = 1;; ++number) {
            std::string name = number == 1 ? base : base + std::to_string(number);
            const auto& volumes = machine_.volumes();
            if (std::none_of(volumes.begin(), volumes.end(),
                             [&](const Volume& volume) { return volume.name == name; })) {
                return name;
            }
        }
    }

    // The parent is either a USB device or one of its interfaces; both carry the vendor and
    // product ids copied here. The wifi flag selects usage, report length and product name
    // together, so a program can tell the two HID functions apart by any of them.
    void addHid(const std::string& parent, int interfaceNumber, bool wifi) {
        const Node owner = *machine_.find(parent);
        Node& hid = add(NodeKind::Hid, parent);
        hid.vendorId = owner.vendorId;
        hid.productId = owner.productId;
        hid.serial = serial_;
        hid.interfaceNumber = interfaceNumber;
        hid.usagePage = 0xFF00;
        hid.usage = wifi ? 2 : 1;
        hid.inputReportLength = wifi ? kWifiReportLength : kKeypadReportLength;
        hid.outputReportLength = hid.inputReportLength;
        hid.manufacturer = "Kestro";
        hid.product = wifi ? "Kestro Wi-Fi" : "Kestro Keypad";
        std::string ids = format("HID\\VID_%04X&PID_%04X", owner.vendorId, owner.productId);
        // Interface 2 adds &MI_02, and 0 is a real interface number, so only a negative value
        // means that there is none.
        if (interfaceNumber >= 0) {
            ids += format("&MI_%02X", interfaceNumber);
        }
        hid.instanceId = ids + format("\\7&%08x&0&0000", 0x6f700000u + numberOf(hid.id));
        hid.driverKey = driverKey(kHidClass, hid.id);
        // Derived from the finished instance id, so it has to follow that assignment.
        hid.hidPath = hidInterfacePath(hid.instanceId);
        result_.hidIds.push_back(hid.id);
    }

    Machine& machine_;
    const ShapeInfo& info_;
    const PlugOptions& options_;
    // Set once in run() before the first node, so that the USB device, its HID nodes and its disk
    // agree on one serial.
    std::optional<std::string> serial_;
    PlugResult result_;
};

}  // namespace

// Matches the whole name, including case. An unknown name gives nullopt, which leaves the error
// message to the caller.
std::optional<Shape> shapeFromName(std::string_view name) {
    for (const ShapeInfo& info : kShapes) {
        if (name == info.name) {
            return info.shape;
        }
    }
    return std::nullopt;
}

const char* shapeName(Shape shape) {
    return infoOf(shape).name;
}

// The views point at the string literals in kShapes and stay valid for the life of the program.
std::vector<std::string_view> shapeNames() {
    std::vector<std::string_view> names;
    for (const ShapeInfo& info : kShapes) {
        names.emplace_back(info.name);
    }
    return names;
}

PlugResult plug(Machine& machine, Shape shape, const PlugOptions& options) {
    // A copy of the row, because storageIds may replace its ids while the table stays constant. It
    // lives until run() has returned, as the Plugger only refers to it.
    ShapeInfo info = infoOf(shape);
    if (options.storageIds) {
        if (info.layout != Layout::PlainStorage) {
            throw std::invalid_argument(std::string(info.name) + " keeps the ids of its shape");
        }
        std::tie(info.vendorId, info.storageProductId) = *options.storageIds;
    }
    return Plugger(machine, info, options).run();
}

// Rebuilds the result of plug() from the stamps on the nodes. diskId stays empty for a shape
// without storage, and nullopt means that no node carries the id. Pass an id that plug() returned:
// host controllers and root hubs have an empty one.
std::optional<PlugResult> findPlugged(const Machine& machine, const std::string& plugId) {
    PlugResult result;
    result.plugId = plugId;
    bool found = false;
    for (const Node& node : machine.nodes()) {
        if (node.plugId != plugId) {
            continue;
        }
        found = true;
        if (node.kind == NodeKind::Disk) {
            result.diskId = node.id;
        } else if (node.kind == NodeKind::Hid) {
            result.hidIds.push_back(node.id);  // creation order: keypad first
        }
    }
    return found ? std::optional(result) : std::nullopt;
}

}  // namespace kestro::machine
