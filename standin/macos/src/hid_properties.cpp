/*
 * Turns one machine node into the property dictionary of a HID device. Numbers and the transport
 * are always entered, while strings are entered depending on what the node has.
 */
#include "hid_properties.h"

#include <IOKit/hid/IOHIDKeys.h>

#include "dictionary_builder.h"

namespace kestro::iokit {

namespace {

// Every HID interface of the machine hangs on USB.
constexpr const char* kTransport = "USB";

// A string property exists only when the device has the string.
void textIfPresent(cf::DictionaryBuilder& properties, CFStringRef key, const std::string& text) {
    // An empty string leaves the key out, so that a lookup finds no value instead of an empty
    // text.
    if (!text.empty()) {
        properties.text(key, text);
    }
}

}  // namespace

CFDictionaryRef copyHidProperties(const machine::Node& node) {
    cf::DictionaryBuilder properties;
    properties.text(CFSTR(kIOHIDTransportKey), kTransport);
    properties.number(CFSTR(kIOHIDVendorIDKey), node.vendorId);
    properties.number(CFSTR(kIOHIDProductIDKey), node.productId);
    properties.number(CFSTR(kIOHIDVersionNumberKey), node.releaseNumber);
    properties.number(CFSTR(kIOHIDPrimaryUsagePageKey), node.usagePage);
    properties.number(CFSTR(kIOHIDPrimaryUsageKey), node.usage);
    properties.number(CFSTR(kIOHIDMaxInputReportSizeKey),
                      static_cast<SInt32>(node.inputReportLength));
    properties.number(CFSTR(kIOHIDMaxOutputReportSizeKey),
                      static_cast<SInt32>(node.outputReportLength));
    // Unlike the two strings below, the serial is tested for being set, not for being empty: a set
    // but empty serial is still entered.
    if (node.serial) {
        properties.text(CFSTR(kIOHIDSerialNumberKey), *node.serial);
    }
    textIfPresent(properties, CFSTR(kIOHIDManufacturerKey), node.manufacturer);
    textIfPresent(properties, CFSTR(kIOHIDProductKey), node.product);
    // The builder gives up the dictionary here, and the caller has to release it.
    return properties.take();
}

}  // namespace kestro::iokit
