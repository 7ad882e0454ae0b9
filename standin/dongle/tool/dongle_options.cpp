/*
 * Turns the command line into DongleOptions, or into an error text at the first argument that does
 * not fit. The small parsers each check one value format and report success as a bool, while
 * parseDongleOptions walks the arguments and picks the parser. Self-contained settings go straight
 * into the Wi-Fi setup. The network, password, security mode, receiver and port mappings are held
 * back and combined after the loop, so the order of the options does not matter for them.
 */
#include "dongle_options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace kestro::dongle {

namespace {

constexpr const char* kDefaultReceiver = "192.168.43.1";

// Accepts the text only if the number uses all of it and fits the type: for a uint8_t, "256",
// "12x", "+5" and " 5" all fail. After a failure the value may still have been changed, as "12x"
// stores 12.
template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Four dot-separated numbers of 0 to 255.
bool parseQuad(std::string_view text, std::array<uint8_t, 4>& quad) {
    for (size_t part = 0; part < quad.size(); ++part) {
        // The last part takes all the remaining text, so a fifth number is refused: "1.2.3.4.5"
        // leaves "4.5", which is not a number.
        const size_t dot = part + 1 < quad.size() ? text.find('.') : text.size();
        if (dot == std::string_view::npos || !parseNumber(text.substr(0, dot), quad[part])) {
            return false;
        }
        // The last part has no dot to skip, and removing more than the view holds would be
        // undefined; hence the minimum.
        text.remove_prefix(std::min(dot + 1, text.size()));
    }
    return true;
}

// Reads strength:security:ssid. Only the first two colons separate, so "70:3:a:b" gives the SSID
// "a:b".
bool parseScanEntry(std::string_view text, ScanEntry& entry) {
    const size_t first = text.find(':');
    const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos || !parseNumber(text.substr(0, first), entry.strength) ||
        !parseNumber(text.substr(first + 1, second - first - 1), entry.securityMode)) {
        return false;
    }
    entry.ssid = text.substr(second + 1);
    return !entry.ssid.empty() && entry.ssid.size() <= 255;
}

struct PortMapping {
    std::string address;  // empty: the receiver's
    uint16_t port = 0;
    uint16_t loopbackPort = 0;
};

bool parseMapping(std::string_view text, PortMapping& mapping) {
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos ||
        !parseNumber(text.substr(equals + 1), mapping.loopbackPort)) {
        return false;
    }
    std::string_view port = text.substr(0, equals);
    if (const size_t colon = port.rfind(':'); colon != std::string_view::npos) {
        std::array<uint8_t, 4> address{};
        if (!parseQuad(port.substr(0, colon), address)) {
            return false;
        }
        mapping.address = port.substr(0, colon);
        port.remove_prefix(colon + 1);
    }
    return parseNumber(port, mapping.port);
}

}  // namespace

// The error text is written only on failure. Given twice, --map and --scan add entries, while
// options such as --receiver keep the last value.
std::optional<DongleOptions> parseDongleOptions(const std::vector<std::string>& arguments,
                                                std::string& error) {
    DongleOptions options;
    std::vector<std::string> positional;
    std::optional<std::string> network;
    std::string password;
    std::optional<uint8_t> security;
    std::string receiver = kDefaultReceiver;
    std::vector<PortMapping> mappings;
    WifiSetup& wifi = options.setup.wifi;

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (!option.starts_with("--")) {
            positional.push_back(option);
            continue;
        }
        // Handled before the value lookup because it is the one option without a value.
        if (option == "--disconnected") {
            wifi.joinAtPowerOn = false;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like, so a password may start
        // with "--".
        const std::string& value = arguments[++i];
        bool valid = true;
        if (option == "--network") {
            network = value;
            valid = !value.empty() && value.size() <= 255;
        } else if (option == "--password") {
            password = value;
            valid = value.size() <= 255;
        } else if (option == "--security") {
            security.emplace();
            valid = parseNumber(value, *security) && *security <= 7;
        } else if (option == "--receiver") {
            Ipv4Address address{};
            valid = parseQuad(value, address) && address[0] != 0;
            receiver = value;
        } else if (option == "--map") {
            // The entry is appended before it is parsed; a bad one never gets out, since the whole
            // result is then dropped.
            valid = parseMapping(value, mappings.emplace_back());
        } else if (option == "--scan") {
            valid = parseScanEntry(value, wifi.scanList.emplace_back());
        } else if (option == "--general") {
            // Splits at the first equals sign: "a=b=c" stores the bytes "b=c" under "a". The item
            // may be empty, the key may not.
            const size_t equals = value.find('=');
            valid = equals != std::string::npos && equals > 0;
            if (valid) {
                const std::string item = value.substr(equals + 1);
                wifi.generalData[value.substr(0, equals)].assign(item.begin(), item.end());
            }
        } else if (option == "--module") {
            wifi.moduleName = value;
            valid = !value.empty();
        } else if (option == "--version") {
            valid = parseQuad(value, wifi.version);
        } else if (option == "--version-after-update") {
            valid = parseQuad(value, wifi.versionAfterUpdate.emplace());
        } else {
            error = "unknown option " + option;
            return std::nullopt;
        }
        if (!valid) {
            error = "bad value for " + option + ": " + value;
            return std::nullopt;
        }
    }
    if (positional.size() != 2) {
        error = "MACHINE_DIR and PLUG_ID are needed";
        return std::nullopt;
    }
    options.machineFolder = positional[0];
    options.plugId = positional[1];

    Ipv4Address receiverAddress{};
    // The result can be ignored: the text is either the default or has already passed parseQuad in
    // the loop.
    parseQuad(receiver, receiverAddress);
    // Without --network no access point is set here, and a given password or security mode has no
    // effect. With it, a missing security mode becomes 0 for an empty password and 3 otherwise.
    if (network) {
        wifi.accessPoint = AccessPoint{.ssid = *network,
                                       .password = password,
                                       .receiver = receiverAddress,
                                       .securityMode = security.value_or(password.empty() ? 0 : 3)};
    }
    // Empty addresses are filled in only now, so a --receiver that comes after a --map still
    // applies to it.
    for (const PortMapping& mapping : mappings) {
        options.setup.receivers.push_back({mapping.address.empty() ? receiver : mapping.address,
                                           mapping.port, mapping.loopbackPort});
    }
    return options;
}

}  // namespace kestro::dongle
