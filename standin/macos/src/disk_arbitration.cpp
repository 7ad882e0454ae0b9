/*
 * Answers disk descriptions from the simulated machine's nodes and volumes. A disk object holds
 * just a BSD name; the name is looked up when a description is requested, so creating a disk
 * succeeds even for a name the machine does not have. The description is then gathered in a
 * DictionaryBuilder, which passes its single reference to the caller.
 */
#include <DiskArbitration/DiskArbitration.h>

#include <string>
#include <string_view>

#include "dictionary_builder.h"
#include "kestro/machine/current_machine.h"
#include "kestro_macos/path_mapping.h"

namespace kestro::diskarbitration {

namespace {

using machine::Machine;
using machine::Node;
using machine::NodeKind;
using machine::Volume;

constexpr std::string_view kDeviceFolder = "/dev/";

class Session final : public cf::Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = cf::registerType();
        return id;
    }
    Session() : Object(typeId()) {}
};

class Disk final : public cf::Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = cf::registerType();
        return id;
    }
    explicit Disk(std::string bsdName) : Object(typeId()), bsdName_(std::move(bsdName)) {}
    const std::string& bsdName() const { return bsdName_; }

  private:
    const std::string bsdName_;
};

// The protocol a disk reports for the storage bus it hangs on; empty for buses not named here.
const char* protocolOf(const Node& disk) {
    switch (disk.busType) {
        case 7:
            return "USB";
        case 11:
            return "SATA";
        default:
            return "";
    }
}

// The description of the volume or whole disk named `bsdName`, or NULL.
CFDictionaryRef describe(const Machine& machine, const std::string& bsdName) {
    // Volumes are tried first; a name that belongs to none may still be that of a whole disk. For
    // a volume, `disk` becomes the disk it lies on, which supplies the protocol.
    const Volume* volume = machine.volumeByBsdName(bsdName);
    const Node* disk = nullptr;
    if (volume != nullptr) {
        disk = machine.find(volume->diskId);
    } else {
        for (const Node& node : machine.nodes()) {
            if (node.kind == NodeKind::Disk && node.bsdName == bsdName) {
                disk = &node;
                break;
            }
        }
    }
    // Reached for an unknown name and also for a volume whose disk is not found.
    if (disk == nullptr) {
        return nullptr;
    }
    cf::DictionaryBuilder description;
    description.text(kDADiskDescriptionMediaBSDNameKey, bsdName);
    // A bus without a protocol name leaves the key out, so readers see a missing value, not an
    // empty string.
    if (*protocolOf(*disk) != '\0') {
        description.text(kDADiskDescriptionDeviceProtocolKey, protocolOf(*disk));
    }
    // Only a volume has a folder; the description of a whole disk carries no volume path.
    if (volume != nullptr) {
        CFStringRef folder =
            cf::createString(kestro::macos::toMacPath(machine.volumeFolder(*volume)));
        description.put(
            kDADiskDescriptionVolumePathKey,
            CFURLCreateWithFileSystemPath(kCFAllocatorDefault, folder, kCFURLPOSIXPathStyle, true));
        // put() takes over the URL, but `folder` was only an argument for creating it and is still
        // owned here.
        CFRelease(folder);
    }
    return description.take();
}

}  // namespace

}  // namespace kestro::diskarbitration

using namespace kestro::diskarbitration;

extern "C" {

const CFStringRef kDADiskDescriptionVolumePathKey = CFSTR("DAVolumePath");
const CFStringRef kDADiskDescriptionDeviceProtocolKey = CFSTR("DADeviceProtocol");
const CFStringRef kDADiskDescriptionMediaBSDNameKey = CFSTR("DAMediaBSDName");

CFTypeID DASessionGetTypeID(void) {
    return Session::typeId();
}

DASessionRef DASessionCreate(CFAllocatorRef) {
    return kestro::cf::refOf<DASessionRef>(new Session());
}

CFTypeID DADiskGetTypeID(void) {
    return Disk::typeId();
}

// Accepts "/dev/disk2s1" as well as "disk2s1" and stores the short form, the one describe()
// compares with. The session is required but not kept.
DADiskRef DADiskCreateFromBSDName(CFAllocatorRef, DASessionRef session, const char* name) {
    if (session == nullptr || name == nullptr) {
        return nullptr;
    }
    std::string_view bsdName = name;
    if (bsdName.starts_with(kDeviceFolder)) {
        bsdName.remove_prefix(kDeviceFolder.size());
    }
    return kestro::cf::refOf<DADiskRef>(new Disk(std::string(bsdName)));
}

CFDictionaryRef DADiskCopyDescription(DADiskRef disk) {
    const Disk& object = kestro::cf::expect<Disk>(disk, "DADiskCopyDescription");
    // The machine is asked for on each call, and the caller owns the dictionary returned, or gets
    // NULL when the name is unknown.
    return describe(*kestro::machine::currentMachine(), object.bsdName());
}

}  // extern "C"
