// The firmware a package brings for a dongle: its description file ("<module>.ini" in the
// package's firmware folder) and the rule that decides whether a dongle's firmware is to be
// replaced by it.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct CKestroZiveIniInfo {
    QString qsVersion;  // "1.0.2.9"
    std::array<int32_t, 4> version{};
    // Waiting times in seconds after a transfer.
    int32_t updateTime = 0;
    int32_t updateUsbAppTime = 0;
    int32_t updateUsbAppFwTime = 0;
    int32_t updateRunAppTime = 0;
    int32_t updateRunAppFwTime = 0;
};

// Reads the description at `path` (the tool's form) into `info`, which is cleared first; false
// when the file does not exist. Missing keys leave 0 or an empty text.
bool readKestroZiveIniFile(const QString& path, CKestroZiveIniInfo& info);

// Takes `count` dot-separated decimal numbers from `text` (non-numeric parts count 0); true when
// exactly `count` were taken. Parts beyond them are ignored.
bool parseFirmwareVersion(const QString& text, int count, uint32_t* numbers);

// Whether a dongle at `deviceVersion` takes the firmware of `packageVersion`: never a package of
// major version 99, always a dongle of major version 99, never across major versions, else when
// the package is newer.
bool isNeedUpgradeFirmware(const QString& deviceVersion, const QString& packageVersion);
