/*
 * Keeps a simulated machine, its device nodes, volumes, receiver ports and settings, in memory and
 * in one JSON description inside the machine folder. Nodes form a tree through parent ids, and
 * volumes hang on it through the id of their disk, so lookups and removals go by id. Loading
 * rebuilds the machine from the description; the methods that change it work on memory, and the
 * description follows only when save is called. Programs sharing a machine folder should make
 * their changes through updateDescription, which holds a lock across load, change and save.
 */
#include "kestro/machine/machine.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace kestro::machine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kDescriptionFile = "machine.json";
constexpr int kFormatVersion = 1;

// Folders of the user, relative to the machine folder. Drive C: is the folder "C".
constexpr const char* kSystemDrive = "C";
constexpr const char* kHome = "C/Users/kestro";
constexpr const char* kPublic = "C/Users/Public";
constexpr const char* kAppData = "C/Users/kestro/AppData/Local";
constexpr const char* kTemp = "C/Users/kestro/AppData/Local/Temp";
constexpr const char* kVolumes = "Volumes";
constexpr const char* kHidSockets = "hid";

// Serves both directions, so a kind needs an entry here to survive a save and a load. The texts
// are stored in descriptions, and changing one makes existing files with that kind unreadable.
constexpr std::pair<NodeKind, const char*> kKindNames[] = {
    {NodeKind::HostController, "host-controller"},
    {NodeKind::Hub, "hub"},
    {NodeKind::UsbDevice, "usb-device"},
    {NodeKind::UsbInterface, "usb-interface"},
    {NodeKind::StorageController, "storage-controller"},
    {NodeKind::Disk, "disk"},
    {NodeKind::Hid, "hid"},
};

// A missing key and an explicit null both leave the field as it was, which is its default for a
// freshly made object. A value of the wrong type throws a json exception, which load reports as a
// damaged description.
template <typename T>
void readOptional(const json& object, const char* key, T& field) {
    if (auto it = object.find(key); it != object.end() && !it->is_null()) {
        field = it->get<T>();
    }
}

json nodeToJson(const Node& node) {
    json out = {{"id", node.id}, {"kind", toString(node.kind)}};
    // Leaves out fields that hold their unset value. The reader then keeps whatever a new Node
    // starts with, so each unset value given below has to equal that field's initial value, or a
    // save and load would change the node.
    auto put = [&](const char* key, const auto& value, const auto& unset) {
        if (value != unset) {
            out[key] = value;
        }
    };
    put("parent", node.parent, std::string());
    put("plugId", node.plugId, std::string());
    put("instanceId", node.instanceId, std::string());
    put("driverKey", node.driverKey, std::string());
    put("hcdIndex", node.hcdIndex, -1);
    put("hubName", node.hubName, std::string());
    put("portCount", node.portCount, 0);
    put("port", node.port, 0);
    put("vendorId", node.vendorId, uint16_t{0});
    put("productId", node.productId, uint16_t{0});
    put("releaseNumber", node.releaseNumber, uint16_t{0x0100});
    // Tested for presence, not for content: an empty serial is written and comes back as an empty
    // serial, distinct from having none.
    if (node.serial) {
        out["serial"] = *node.serial;
    }
    // The list is left out only when it is exactly the one entry 0x0409. An empty list differs
    // from that and is written as [], so it also survives.
    if (node.languages != std::vector<uint16_t>{0x0409}) {
        out["languages"] = node.languages;
    }
    put("firstLanguageFails", node.firstLanguageFails, false);
    put("deviceNumber", node.deviceNumber, uint32_t{0});
    put("busType", node.busType, 0);
    put("bsdName", node.bsdName, std::string());
    put("diskSerial", node.diskSerial, std::string());
    put("interfaceNumber", node.interfaceNumber, -1);
    put("usagePage", node.usagePage, uint16_t{0});
    put("usage", node.usage, uint16_t{0});
    put("inputReportLength", node.inputReportLength, uint32_t{0});
    put("outputReportLength", node.outputReportLength, uint32_t{0});
    put("hidPath", node.hidPath, std::string());
    put("manufacturer", node.manufacturer, std::string());
    put("product", node.product, std::string());
    return out;
}

// Only id and kind are required; at() throws when either is missing. A key added to nodeToJson
// needs its counterpart here, or the value is lost at the next load and save.
Node nodeFromJson(const json& in) {
    Node node;
    node.id = in.at("id").get<std::string>();
    auto kind = nodeKindFromString(in.at("kind").get<std::string>());
    if (!kind) {
        throw std::runtime_error("unknown node kind in machine description: " +
                                 in.at("kind").get<std::string>());
    }
    node.kind = *kind;
    readOptional(in, "parent", node.parent);
    readOptional(in, "plugId", node.plugId);
    readOptional(in, "instanceId", node.instanceId);
    readOptional(in, "driverKey", node.driverKey);
    readOptional(in, "hcdIndex", node.hcdIndex);
    readOptional(in, "hubName", node.hubName);
    readOptional(in, "portCount", node.portCount);
    readOptional(in, "port", node.port);
    readOptional(in, "vendorId", node.vendorId);
    readOptional(in, "productId", node.productId);
    readOptional(in, "releaseNumber", node.releaseNumber);
    if (auto it = in.find("serial"); it != in.end() && it->is_string()) {
        node.serial = it->get<std::string>();
    }
    readOptional(in, "languages", node.languages);
    readOptional(in, "firstLanguageFails", node.firstLanguageFails);
    readOptional(in, "deviceNumber", node.deviceNumber);
    readOptional(in, "busType", node.busType);
    readOptional(in, "bsdName", node.bsdName);
    readOptional(in, "diskSerial", node.diskSerial);
    readOptional(in, "interfaceNumber", node.interfaceNumber);
    readOptional(in, "usagePage", node.usagePage);
    readOptional(in, "usage", node.usage);
    readOptional(in, "inputReportLength", node.inputReportLength);
    readOptional(in, "outputReportLength", node.outputReportLength);
    readOptional(in, "hidPath", node.hidPath);
    readOptional(in, "manufacturer", node.manufacturer);
    readOptional(in, "product", node.product);
    return node;
}

json volumeToJson(const Volume& volume) {
    json out = {{"name", volume.name}, {"disk", volume.diskId}, {"bsdName", volume.bsdName}};
    if (!volume.drive.empty()) {
        out["drive"] = volume.drive;
    }
    if (volume.writeProtected) {
        out["writeProtected"] = true;
    }
    if (volume.freeBytes) {
        out["freeBytes"] = *volume.freeBytes;
    }
    return out;
}

Volume volumeFromJson(const json& in) {
    Volume volume;
    volume.name = in.at("name").get<std::string>();
    volume.diskId = in.at("disk").get<std::string>();
    readOptional(in, "bsdName", volume.bsdName);
    readOptional(in, "drive", volume.drive);
    readOptional(in, "writeProtected", volume.writeProtected);
    // Anything but a non-negative whole number, such as -1 or a string, is passed over and leaves
    // the free space unset instead of failing the load.
    if (auto it = in.find("freeBytes"); it != in.end() && it->is_number_unsigned()) {
        volume.freeBytes = it->get<uint64_t>();
    }
    return volume;
}

// Receiver ports are kept as {"192.168.43.1": {"8080": 18080}}.
json receiverPortsToJson(const std::vector<ReceiverPort>& mappings) {
    json out = json::object();
    for (const ReceiverPort& mapping : mappings) {
        // Indexing creates the inner object at the first port of an address, and later ports of
        // the same address join it.
        out[mapping.address][std::to_string(mapping.port)] = mapping.loopbackPort;
    }
    return out;
}

std::vector<ReceiverPort> receiverPortsFromJson(const json& in) {
    std::vector<ReceiverPort> mappings;
    for (const auto& [address, ports] : in.items()) {
        for (const auto& [port, loopbackPort] : ports.items()) {
            uint16_t number = 0;
            // JSON keys are text, so the port is parsed back and must be used up entirely: "8080"
            // gives 8080, "80a" stops before the end, and "70000" is out of range for 16 bits. The
            // last two are refused.
            const auto [end, error] =
                std::from_chars(port.data(), port.data() + port.size(), number);
            if (error != std::errc() || end != port.data() + port.size()) {
                throw std::runtime_error("bad receiver port in machine description: " + port);
            }
            mappings.push_back({address, number, loopbackPort.get<uint16_t>()});
        }
    }
    return mappings;
}

// Compares whole path components, not characters: /m/Volumes/AB is not inside /m/Volumes/A, though
// the text begins alike. A folder counts as inside itself.
bool isInside(const fs::path& path, const fs::path& folder) {
    auto [folderEnd, pathIt] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end();
}

}  // namespace

// Reads and writes the description file; a friend of Machine.
struct MachineFile {
    static json toJson(const Machine& machine) {
        json nodes = json::array();
        for (const Node& node : machine.nodes_) {
            nodes.push_back(nodeToJson(node));
        }
        json volumes = json::array();
        for (const Volume& volume : machine.volumes_) {
            volumes.push_back(volumeToJson(volume));
        }
        json out = {{"format", kFormatVersion},
                    {"timeFactor", machine.timeFactor_},
                    {"uiLanguage", machine.uiLanguage_},
                    {"systemLanguage", machine.systemLanguage_},
                    {"nextNumber", machine.nextNumber_},
                    {"nodes", nodes},
                    {"volumes", volumes}};
        if (!machine.receiverPorts_.empty()) {
            out["receivers"] = receiverPortsToJson(machine.receiverPorts_);
        }
        if (machine.systemFreeBytes_) {
            out["systemFreeBytes"] = *machine.systemFreeBytes_;
        }
        return out;
    }

    // Appends to the node and volume lists, so it expects a newly built machine, as load gives it.
    // It may throw halfway and leave the machine partly filled; load then lets go of it.
    static void fromJson(Machine& machine, const json& in) {
        // A missing format reads as 0 and is refused just like a different version.
        if (in.value("format", 0) != kFormatVersion) {
            throw std::runtime_error("unsupported machine description format");
        }
        machine.timeFactor_ = in.value("timeFactor", 1.0);
        // Written as a negation so that a NaN would be refused along with zero and negative
        // numbers; host time is divided by this factor.
        if (!(machine.timeFactor_ > 0.0)) {
            throw std::runtime_error("machine time factor must be positive");
        }
        machine.uiLanguage_ = in.value("uiLanguage", uint16_t{0x0409});
        machine.systemLanguage_ = in.value("systemLanguage", uint16_t{0x0409});
        machine.nextNumber_ = in.value("nextNumber", 1);
        for (const json& node : in.value("nodes", json::array())) {
            machine.nodes_.push_back(nodeFromJson(node));
        }
        for (const json& volume : in.value("volumes", json::array())) {
            machine.volumes_.push_back(volumeFromJson(volume));
        }
        if (auto it = in.find("receivers"); it != in.end()) {
            machine.receiverPorts_ = receiverPortsFromJson(*it);
        }
        if (auto it = in.find("systemFreeBytes"); it != in.end() && it->is_number_unsigned()) {
            machine.systemFreeBytes_ = it->get<uint64_t>();
        }
    }
};

const char* toString(NodeKind kind) {
    for (const auto& [value, name] : kKindNames) {
        if (value == kind) {
            return name;
        }
    }
    // Stands for a kind without an entry in the table. nodeKindFromString does not know this text,
    // so a description saved with it would not load.
    return "?";
}

std::optional<NodeKind> nodeKindFromString(const std::string& text) {
    for (const auto& [value, name] : kKindNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

// Existing folders are kept, but a description already in the root is replaced by that of the new
// machine.
Machine Machine::create(const fs::path& root) {
    Machine machine(fs::absolute(root).lexically_normal());
    for (const char* folder : {kHome, kPublic, kAppData, kTemp, kVolumes, kHidSockets}) {
        fs::create_directories(machine.root_ / folder);
    }
    machine.save();
    return machine;
}

Machine Machine::load(const fs::path& root) {
    Machine machine(fs::absolute(root).lexically_normal());
    std::ifstream in(machine.root_ / kDescriptionFile);
    if (!in) {
        throw std::runtime_error("no machine description in " + machine.root_.string());
    }
    // Only json exceptions are reworded here. The runtime errors of MachineFile, such as an
    // unknown node kind, reach the caller with their own text.
    try {
        MachineFile::fromJson(machine, json::parse(in));
    } catch (const json::exception& error) {
        throw std::runtime_error("damaged machine description in " + machine.root_.string() + ": " +
                                 error.what());
    }
    return machine;
}

std::optional<fs::path> Machine::currentRoot() {
    const char* value = std::getenv(kMachineVariable);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return fs::path(value);
}

// Writes a temporary file in the same folder and renames it over the description, so a reader
// finds either the old or the new text, not half of one. The process id in the name keeps two
// processes from writing to the same temporary file.
void Machine::save() const {
    const fs::path target = root_ / kDescriptionFile;
    const fs::path temporary =
        root_ / (std::string(kDescriptionFile) + ".tmp" + std::to_string(getpid()));
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << MachineFile::toJson(*this).dump(2) << '\n';
        // Flushed and checked before the rename, so that a failed write, for instance on a full
        // disk, throws and leaves the previous description in place. The block then closes the
        // stream.
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    fs::rename(temporary, target);
}

// The pointer leads into nodes_, as do those from childrenOf, so don't keep it across a call that
// adds or removes nodes.
const Node* Machine::find(const std::string& id) const {
    auto it = std::find_if(nodes_.begin(), nodes_.end(), [&](const Node& n) { return n.id == id; });
    return it == nodes_.end() ? nullptr : &*it;
}

const Node* Machine::parentOf(const Node& node) const {
    return node.parent.empty() ? nullptr : find(node.parent);
}

std::vector<const Node*> Machine::childrenOf(const std::string& id) const {
    std::vector<const Node*> children;
    for (const Node& node : nodes_) {
        if (node.parent == id) {
            children.push_back(&node);
        }
    }
    return children;
}

namespace {

// The volume of `volumes` on `driveLetter`, of either constness; null when none.
template <typename Volumes>
auto* volumeOnDrive(Volumes& volumes, char driveLetter) {
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(driveLetter)));
    for (auto& volume : volumes) {
        // A drive is a letter and one more character, as in "E:"; volumes without a drive have an
        // empty text and are skipped. Both letters are put in upper case, so 'e' finds "E:".
        if (volume.drive.size() == 2 &&
            std::toupper(static_cast<unsigned char>(volume.drive[0])) == wanted) {
            return &volume;
        }
    }
    // The cast gives this return the same pointer type as the one above, const or not, which the
    // deduced return type requires.
    return static_cast<decltype(&volumes.front())>(nullptr);
}

}  // namespace

bool Machine::setVolumeState(char driveLetter, bool writeProtected,
                             std::optional<uint64_t> freeBytes) {
    Volume* volume = volumeOnDrive(volumes_, driveLetter);
    if (volume == nullptr) {
        return false;
    }
    volume->writeProtected = writeProtected;
    // Replaces the earlier value even when none is given: passing nullopt clears the stored free
    // space.
    volume->freeBytes = freeBytes;
    return true;
}

const Volume* Machine::volumeByDrive(char driveLetter) const {
    return volumeOnDrive(volumes_, driveLetter);
}

const Volume* Machine::volumeByBsdName(const std::string& bsdName) const {
    for (const Volume& volume : volumes_) {
        if (volume.bsdName == bsdName) {
            return &volume;
        }
    }
    return nullptr;
}

// A volume without a free space of its own yields nullopt and does not fall back to the system
// value, which is only for paths outside the volumes.
std::optional<uint64_t> Machine::reportedFreeBytes(const fs::path& hostPath) const {
    if (const Volume* volume = volumeContaining(hostPath)) {
        return volume->freeBytes;
    }
    return systemFreeBytes_;
}

const Volume* Machine::volumeContaining(const fs::path& hostPath) const {
    std::error_code error;
    // Resolves symbolic links in the part of the path that exists and accepts a missing rest, so a
    // file about to be created can be asked about too. The volume folder gets the same treatment,
    // since otherwise a link in the machine's root would keep the two from matching.
    fs::path path = fs::weakly_canonical(fs::absolute(hostPath), error);
    if (error) {
        return nullptr;
    }
    for (const Volume& volume : volumes_) {
        fs::path folder = fs::weakly_canonical(volumeFolder(volume), error);
        if (!error && isInside(path, folder)) {
            return &volume;
        }
    }
    return nullptr;
}

bool Machine::onWriteProtectedVolume(const fs::path& hostPath) const {
    const Volume* volume = volumeContaining(hostPath);
    return volume != nullptr && volume->writeProtected;
}

fs::path Machine::volumeFolder(const Volume& volume) const {
    return inMachine(kVolumes) / volume.name;
}
fs::path Machine::systemDriveFolder() const {
    return inMachine(kSystemDrive);
}
fs::path Machine::homeFolder() const {
    return inMachine(kHome);
}
fs::path Machine::publicFolder() const {
    return inMachine(kPublic);
}
fs::path Machine::appDataFolder() const {
    return inMachine(kAppData);
}
fs::path Machine::tempFolder() const {
    return inMachine(kTemp);
}

fs::path Machine::hidSocketPath(const std::string& nodeId) const {
    return inMachine(kHidSockets) / (nodeId + ".sock");
}

fs::path Machine::inMachine(const char* relative) const {
    return hasFolder() ? root_ / relative : fs::path();
}

fs::path Machine::driveFolder(char letter) const {
    // C is settled before the volumes are searched, so a volume that claims this letter is not
    // reached here. A letter without a volume gives an empty path.
    if (std::toupper(static_cast<unsigned char>(letter)) == 'C') {
        return systemDriveFolder();
    }
    const Volume* volume = volumeByDrive(letter);
    return volume ? volumeFolder(*volume) : fs::path();
}

// The counter is saved with the description, so ids stay unique across loads: after n7 comes n8,
// even if n7 has been removed. The new count is lost if the machine isn't saved.
std::string Machine::newId() {
    return "n" + std::to_string(nextNumber_++);
}

Node& Machine::addNode(Node node) {
    nodes_.push_back(std::move(node));
    return nodes_.back();
}

// The folder is made on disk at once, before the volume is listed, so a failure to create it
// throws and leaves the list unchanged.
void Machine::addVolume(Volume volume) {
    fs::create_directories(volumeFolder(volume));
    volumes_.push_back(std::move(volume));
}

void Machine::mapReceiverPort(const ReceiverPort& mapping) {
    // Dropping an equal address and port first keeps one mapping per pair, so the latest wins and
    // loopbackPortOf can stop at its first match.
    std::erase_if(receiverPorts_, [&](const ReceiverPort& existing) {
        return existing.address == mapping.address && existing.port == mapping.port;
    });
    receiverPorts_.push_back(mapping);
}

std::optional<uint16_t> Machine::loopbackPortOf(const std::string& address, uint16_t port) const {
    for (const ReceiverPort& mapping : receiverPorts_) {
        if (mapping.address == address && mapping.port == port) {
            return mapping.loopbackPort;
        }
    }
    return std::nullopt;
}

// Starts from any node of a device, such as its disk, and climbs to the nearest USB device at or
// above it. That device and everything below it are taken out with their volumes and returned as
// copies, which restore can put back. Without a USB device on the way up, nothing changes.
std::optional<DepartedDevice> Machine::removeDeviceOf(const std::string& nodeId) {
    const Node* device = find(nodeId);
    while (device != nullptr && device->kind != NodeKind::UsbDevice) {
        device = parentOf(*device);
    }
    if (device == nullptr) {
        return std::nullopt;
    }
    const std::string deviceId = device->id;
    // Climbs from the node itself towards the root, so the device counts as below itself. With a
    // disk n5 under n4 under device n3, the walk visits n5, n4, n3 and answers true.
    auto below = [&](const Node& node) {
        for (const Node* at = &node; at != nullptr; at = parentOf(*at)) {
            if (at->id == deviceId) {
                return true;
            }
        }
        return false;
    };
    DepartedDevice departed;
    for (const Node& node : nodes_) {
        if (below(node)) {
            departed.nodes.push_back(node);
        }
    }
    for (const Volume& volume : volumes_) {
        const Node* disk = find(volume.diskId);
        if (disk != nullptr && below(*disk)) {
            departed.volumes.push_back(volume);
        }
    }
    // Removal goes by the copied ids instead of below(), because erasing moves nodes about in
    // nodes_ while below() would still be searching it for parents.
    auto departing = [&](const std::string& id) {
        return std::any_of(departed.nodes.begin(), departed.nodes.end(),
                           [&](const Node& node) { return node.id == id; });
    };
    std::erase_if(volumes_, [&](const Volume& volume) { return departing(volume.diskId); });
    std::erase_if(nodes_, [&](const Node& node) { return departing(node.id); });
    return departed;
}

// Nodes whose id and volumes whose name are already present are skipped, so restoring twice adds
// nothing. What is present wins over the departed copy.
void Machine::restore(const DepartedDevice& device) {
    for (const Node& node : device.nodes) {
        if (find(node.id) == nullptr) {
            nodes_.push_back(node);
        }
    }
    for (const Volume& volume : device.volumes) {
        if (std::none_of(volumes_.begin(), volumes_.end(),
                         [&](const Volume& kept) { return kept.name == volume.name; })) {
            volumes_.push_back(volume);
        }
    }
}

bool Machine::removePlugged(const std::string& plugId) {
    auto belongs = [&](const Node& node) { return node.plugId == plugId; };
    if (std::none_of(nodes_.begin(), nodes_.end(), belongs)) {
        return false;
    }
    // Volumes go first because their disks must still be found in nodes_ to read the plugId. A
    // volume whose disk is not listed at all is dropped as well.
    std::erase_if(volumes_, [&](const Volume& volume) {
        const Node* disk = find(volume.diskId);
        return disk == nullptr || disk->plugId == plugId;
    });
    std::erase_if(nodes_, belongs);
    return true;
}

// Returns true only when the change was accepted and saved. False covers a lock that could not be
// taken, a change that declined by returning false, and a standard exception from loading,
// changing or saving.
bool updateDescription(const fs::path& root, const std::function<bool(Machine&)>& change) {
    // The lock has its own file because save replaces machine.json by a rename, and a lock on that
    // file would stay with the replaced one.
    const int lock = ::open((root / ".machine.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        if (lock >= 0) {
            ::close(lock);
        }
        return false;
    }
    bool saved = false;
    try {
        // Loaded only once the lock is held, so the change starts from what the previous holder
        // saved and doesn't overwrite it.
        Machine machine = Machine::load(root);
        if (change(machine)) {
            machine.save();
            saved = true;
        }
    } catch (const std::exception&) {
        saved = false;  // unreadable or unwritable: the description stays as it was
    }
    ::close(lock);  // releases the lock
    return saved;
}

}  // namespace kestro::machine
