// The files of the receiver's HTTP file server that the updater asks for. Kind 0 is the light
// package, kind 1 the full one; each build asks for its own platform's files.
#pragma once

#include <QString>

namespace receiver_files {

inline constexpr unsigned kLight = 0;
inline constexpr unsigned kFull = 1;

inline constexpr char kVersionFile[] = "kestroZiveZRA_Version.txt";
// Empty for any other kind.
QString md5FileName(unsigned kind);
QString packageFileName(unsigned kind);

}  // namespace receiver_files
