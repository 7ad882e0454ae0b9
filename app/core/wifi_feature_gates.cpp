#include "core/wifi_feature_gates.h"

namespace {

constexpr unsigned kFirst8021xSecurityMode = 5;

bool isSecondGeneration(const QString& module) {
    return module == QLatin1String("VX20") || module == QLatin1String("VX25");
}

bool isFirstGeneration(const QString& module) {
    return module == QLatin1String("VX10") || module == QLatin1String("VX15");
}

}  // namespace

bool supportsGeneralData(const QString& module, const FirmwareVersionBytes& version) {
    return isSecondGeneration(module) || (isFirstGeneration(module) && version[3] >= 9);
}

bool supportsWifiSecurity8021x(const QString& module, const FirmwareVersionBytes& version) {
    return isSecondGeneration(module) || (isFirstGeneration(module) && version[1] != 0);
}

bool supportsSecurityMode(const QString& module, const FirmwareVersionBytes& version,
                          unsigned securityMode) {
    // Modes below 5 pass for any module name, even an empty one.
    return supportsWifiSecurity8021x(module, version) || securityMode < kFirst8021xSecurityMode;
}

bool supportsNewLedControl(const QString& module, const FirmwareVersionBytes& version) {
    return isSecondGeneration(module) || (isFirstGeneration(module) && version[3] >= 4);
}
