// The settings database on the dongle volume, "zraSetting2.db" in the volume's configuration
// folder. The update tool reads and writes the same file, so its names and its marker are fixed.
//
// One table, zraSetting, with three columns in this order:
//   ZRAProtection             varchar(20)  row key; the one valid row holds kMarker
//   kestroProtectionSwitch    int          1 = settings locked; default 0
//   kestroProtectionPassword  char(256)    the lock password; default empty
// A table first holds only the key column; the two value columns are added on first use.
#pragma once

namespace zra_setting {

inline constexpr char kFileName[] = "zraSetting2.db";
inline constexpr char kDriver[] = "QSQLITE";
inline constexpr char kConnectionName[] = "usb";

inline constexpr char kTable[] = "zraSetting";
inline constexpr char kKeyColumn[] = "ZRAProtection";
inline constexpr char kSwitchColumn[] = "kestroProtectionSwitch";
inline constexpr char kSwitchColumnType[] = "int";
inline constexpr char kPasswordColumn[] = "kestroProtectionPassword";
inline constexpr char kPasswordColumnType[] = "char(256)";

// The key of the one row that the programs read and write; rows with other keys are ignored.
inline constexpr char kMarker[] = "kestroZive";
static_assert(sizeof kMarker - 1 == 10, "the marker is ten characters in both programs");

inline constexpr int kLocked = 1;
inline constexpr int kUnlocked = 0;

}  // namespace zra_setting
