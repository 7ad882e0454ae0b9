// What an install row decides about its device before and while it is updated: where the
// device's application lives, whether the volume can be written, which version of the streaming
// application it holds and whether the package is newer, and how the install thread's phases
// map onto the row's progress bar. Paths are in the tool's form ("E:\" or "E:/").
#pragma once

#include <QString>
#include <cstdint>

#include "kestro_device_info.h"

// The UpdateKind a device of `type` takes: the run application for KestroEMEA, the KestroOne
// firmware for KestroOne, the ZRA application for every other type.
int32_t installKindOf(KestroDeviceType type);

// The application folder of the volume `diskPath` ("E:\"): the folder of the file that
// ".Configure\WinAppPath" names when it lies inside the volume and exists, else the volume root;
// with slashes and a trailing one ("E:/" or "E:/Apps/").
QString readApplicationFolder(const QString& diskPath);

// Whether files can be created on the volume: second-generation dongles are updated over HID and
// count as writable; other volumes get a probe file created and removed in ".Configure", or in
// the volume root when that folder is missing.
bool isVolumeWritable(int32_t vid, int32_t pid, const QString& diskPath);

// The "FileVersion" of the streaming application that "zra.ini" ("ZRA/nwjs") names on the
// volume; empty when any piece is missing or the path leaves the volume.
QString readZraVersionFromDevice(const QString& diskPath);

// The "FileVersion" string of a program file; empty when it has none.
QString readProgramFileVersion(const QString& path);

// The package is needed when the device has no version or the package's three numbers are
// greater.
bool isPackageNewer(const QString& deviceVersion, const QString& packageVersion);

// How far the row's bar (0 to 1000) stands for the install thread's `phase` at `count` of
// `total`.
struct ProgressMapping {
    int32_t installKind = 0;
    bool secondGeneration = false;  // 0x05DD/0xE012-0xE014, installed over HID
    bool hasHidInterface = false;
    bool needFirmwareUpgrade = false;
};
int progressPerMille(const ProgressMapping& mapping, int phase, int count, int total);
