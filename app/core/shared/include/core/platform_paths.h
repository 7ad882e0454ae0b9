// Where the program's own paths meet the file system. The program works with the paths of the
// system it runs on ("C:/Users/Public/Velmo" on Windows); built against the stand-ins of another
// host, those name folders of the simulated machine: Windows drive letters, and the macOS mount
// points under "/Volumes", map to the machine's folders. Every path that the program hands to Qt's
// file, folder and database classes passes through platformPath first.
#pragma once

#include <QString>

// The path to give to Qt's file APIs for one of the program's paths. The identity on the real
// systems; against the stand-ins, a Windows drive-letter path becomes the machine folder of its
// drive (a path on no drive of the machine stays as it is).
QString platformPath(const QString& path);

// The path to give to Qt's file, folder and database classes for writing at one of the
// program's paths: platformPath's, except that against the stand-ins a path on a write-protected
// volume of the machine gives an empty text, so that the write fails as on the real volume.
QString platformWritePath(const QString& path);

// The user's home folder in the program's form ("/Users/name", "C:/Users/name"); empty when
// there is none.
QString platformHomePath();

// The current folder in the program's form ("/Volumes/DONGLE/tarpex.app/Contents/MacOS",
// "E:/tarpex"), with "/" separators.
QString platformCurrentPath();
