// The registry properties of each kind of entry: the one place that decides what the IOKit
// stand-in shows of the machine.
#include <IOKit/IOBSD.h>

#include "dictionary_builder.h"
#include "kestro/machine/current_machine.h"
#include "registry_entries.h"

#include <vector>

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
CFStringRef locationIdKey() {
    return CFSTR("locationID");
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

// The location id of a USB device: the bus (0x14 for the first host controller) in the top
// byte, then one nibble per hub port from the root hub down, as the USB family numbers them.
SInt32 locationIdOf(const machine::Machine& machine, const Node& device) {
    std::vector<int> ports;
    const Node* at = &device;
    int bus = 0;
    while (at != nullptr) {
        const Node* parent = machine.parentOf(*at);
        if (at->kind == NodeKind::HostController) {
            bus = at->hcdIndex;
        } else if (parent != nullptr && parent->kind == NodeKind::Hub && at->port > 0) {
            ports.push_back(at->port);
        }
        at = parent;
    }
    uint32_t location = static_cast<uint32_t>(0x14 + bus) << 24;
    int shift = 20;
    for (auto port = ports.rbegin(); port != ports.rend() && shift >= 0; ++port, shift -= 4) {
        location |= static_cast<uint32_t>(*port & 0xF) << shift;
    }
    return static_cast<SInt32>(location);
}

void describeNode(const machine::Machine& machine, const Node& node,
                  cf::DictionaryBuilder& properties) {
    if (isUsbDevice(machine, node) || node.kind == NodeKind::UsbInterface) {
        properties.number(vendorIdKey(), node.vendorId);
        properties.number(productIdKey(), node.productId);
    }
    if (isUsbDevice(machine, node)) {
        properties.number(locationIdKey(), locationIdOf(machine, node));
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

std::string RegistryEntry::className() const {
    if (kind_ != Kind::Node) {
        return "IOMedia";
    }
    const Node* node = machine_->find(id_);
    if (node == nullptr) {
        return "IOService";
    }
    if (isUsbDevice(*machine_, *node)) {
        return "IOUSBDevice";
    }
    return node->kind == NodeKind::UsbInterface ? "IOUSBInterface" : "IOService";
}

std::string RegistryEntry::name() const {
    if (kind_ != Kind::Node) {
        return id_;
    }
    const Node* node = machine_->find(id_);
    if (node != nullptr && !node->product.empty()) {
        return node->product;
    }
    return className();
}

bool RegistryEntry::attached() const {
    const auto current = machine::currentMachine();
    switch (kind_) {
        case Kind::VolumeMedia:
            return current->volumeByBsdName(id_) != nullptr;
        case Kind::WholeMedia:
        case Kind::Node:
            return current->find(id_) != nullptr;
    }
    return false;
}

}  // namespace kestro::iokit
