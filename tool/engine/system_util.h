// The update tool's system utilities, shared by the engine and the tool's windows: the interface
// language, the settings-lock password rule, big-endian numbers of the HID frames, the download
// folder and package files, random names, the hidden attribute, ending processes by image name,
// keeping the machine awake, the dotted-version parser and ordinal texts. The tool's own class;
// the main program's utilities are another.
//
// Callable from any thread. Paths are in the tool's form ("C:/Users/Public/Velmo").
#pragma once

#include <QString>
#include <cstdint>

#include "kestro_device_info.h"

class CSystemUtil {
  public:
    static CSystemUtil* getInstance();

    // The language of the test file when it names one, else the user's interface language.
    int getSystemLangID();
    // The language the first line of "velmotest" in the home folder names; -1 for none.
    int _getTestLanguage();

    // At least 8 characters with a digit, an upper-case and a lower-case ASCII letter.
    bool checkLockPasswordIsValid(const QString& password);

    static uint16_t readU16BE(const uint8_t* bytes);
    static uint32_t readU32BE(const uint8_t* bytes);
    static void writeU16BE(uint16_t value, uint8_t* bytes);
    static void writeU32BE(uint32_t value, uint8_t* bytes);

    // True when the folder exists or the whole path could be created.
    bool createFolder(const QString& path);
    // The PUBLIC folder, "C:\Users\Public" when the variable is not set.
    QString getPublicPath();
    QString getDownloadFolderPath();
    QString getZraZipFilePath();
    QString getRunZipFilePath();
    QString getKestroOneZipFilePath();
    // The user's temporary folder with "/" separators and no trailing one; empty when unknown.
    QString getTempPath();

    // `count` characters of [A-Za-z0-9], seeded from the time of day; two calls in the same
    // millisecond, from any threads, get different seeds.
    QString getRandomString(int count);

    void hideWindowsFile(const QString& path);
    bool isLockableDeviceType(KestroDeviceType type);
    int killAppProcess(const QString& imageName);
    void setSystemKeepAwake(bool on);

    // "v4.0.1" and "4.0.1.23" give 4, 0, 1; anything that is not three plain numbers 0, 0, 0.
    void versionStrToNumbers(const QString& text, uint32_t numbers[3]);
    // "1st", "2nd", "3rd", otherwise "%1th".
    QString getOrdinalNumberString(uint32_t number);

  private:
    CSystemUtil() = default;
};
