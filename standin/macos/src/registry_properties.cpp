// The registry properties of each kind of entry: the one place that decides what the IOKit
// stand-in shows of the machine.
#include <IOKit/IOBSD.h>

#include "dictionary_builder.h"
#include "registry_entries.h"

namespace kestro::iokit {

using machine::Node;
using machine::NodeKind;

namespace {

// Registry keys of USB devices and interfaces, of disks and of media.
CFStringRef vendorIdKey() {
    return CFSTR("idVendor");
}
CFStringRef productIdKey() {
    return CFSTR("idProduct");
}
CFStringRef usbSerialKey() {
    return CFSTR("USB Serial Number");
}
CFStringRef diskSerialKey() {
    return CFSTR("Serial Number");
}
CFStringRef bsdNameKey() {
    return CFSTR(kIOBSDNameKey);
}
CFStringRef wholeKey() {
    return CFSTR("Whole");
}

constexpr int kUsbBus = 7;

// A USB device below a hub: a plugged device or an external hub, not a root hub.
bool isUsbDevice(const machine::Machine& machine, const Node& node) {
    if (node.kind == NodeKind::UsbDevice) {
        return true;
    }
    const Node* parent = machine.parentOf(node);
    return node.kind == NodeKind::Hub && parent != nullptr && parent->kind == NodeKind::Hub;
}

void describeNode(const machine::Machine& machine, const Node& node,
                  cf::DictionaryBuilder& properties) {
    if (isUsbDevice(machine, node) || node.kind == NodeKind::UsbInterface) {
        properties.number(vendorIdKey(), node.vendorId);
        properties.number(productIdKey(), node.productId);
    }
    if (node.kind == NodeKind::UsbDevice && node.serial) {
        properties.text(usbSerialKey(), *node.serial);
    }
    if (node.kind == NodeKind::Disk && node.busType != kUsbBus && !node.diskSerial.empty()) {
        properties.text(diskSerialKey(), node.diskSerial);
    }
}

}  // namespace

CFDictionaryRef RegistryEntry::copyProperties() const {
    cf::DictionaryBuilder properties;
    switch (kind_) {
        case Kind::Node:
            if (const Node* node = machine_->find(id_)) {
                describeNode(*machine_, *node, properties);
            }
            break;
        case Kind::WholeMedia:
            if (const Node* disk = machine_->find(id_)) {
                properties.text(bsdNameKey(), disk->bsdName);
                properties.flag(wholeKey(), true);
            }
            break;
        case Kind::VolumeMedia:
            properties.text(bsdNameKey(), id_);
            properties.flag(wholeKey(), false);
            break;
    }
    return properties.take();
}

}  // namespace kestro::iokit
