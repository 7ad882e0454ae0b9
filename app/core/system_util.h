// The file-system, process and validation functions of the program: where the data folder, the
// installed streaming application, a downloaded package and the two hand-over flag files lie;
// how the installed application is found, versioned and started; how processes are ended by
// name; the checks of typed addresses and passwords; version comparison and the font choice.
//
// The class holds no state: every operation may run on any thread. Only the creation of the
// instance is unguarded, so the first getInstance() happens on the GUI thread at start-up,
// before any worker thread exists. Operations whose body differs between Windows and macOS are
// marked; the others are shared.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class CSystemUtil : public QObject {
    Q_OBJECT

  public:
    static CSystemUtil* getInstance();

    // Paths. All use "/" separators.
    // Windows: the PUBLIC folder (C:\Users\Public when unset); macOS: empty.
    QString getPublicPath() const;
    // Windows: <public>/Velmo; macOS: <home>/.Velmo.
    QString getDataPath() const;
    // The dongle volume's configuration folder, from the current folder, which start-up sets to
    // the program's own folder on the dongle. Windows: <drive>/.Configure; macOS:
    // /Volumes/<name>/.Configure.
    QString getUsbDataPath() const;
    // <data>/kestroZiveZra: the installed streaming application.
    QString getKestroZiveZRAInHddPath() const;
    // macOS: the installed application bundle; Windows: empty.
    QString getKestroZiveZRAAppForMacInHddPath() const;
    // The installed application's executable; its presence means "installed".
    QString getKestroZiveZRAInHddExePath() const;
    // <data>/.kestroZiveZra.zip: a downloaded package waiting to be installed.
    QString getKestroZiveZraZipFilePath() const;
    // True when the folder exists, otherwise whether it could be created with its parents.
    bool createFolder(const QString& path) const;

    // Installed application.
    bool checkZraExeIsInHDD() const;
    // The installed version (macOS: first line of the bundle's version file; Windows: the
    // executable's FileVersion); empty when unknown.
    QString getZraExeVersionInHDD() const;
    // Starts the installed application detached, with "-p=" and `folder` (when not empty) and
    // then each of `arguments`, every one reaching the application as one argument exactly as
    // given. Windows passes "ManualProtection" first. Neither waits nor reports the outcome.
    void runZraInHDD(const QString& folder, const QStringList& arguments) const;

    // Package and flag files; the flags are empty files whose existence alone counts.
    bool checkKestroZiveZraZipFile() const;
    void deleteKestroZiveZraZipFile() const;
    // An existing flag is left untouched.
    void createZraRunFlag() const;
    void createKestroToZraRunFlag() const;
    void deleteZraRunFlag() const;
    bool checkZraRunFlag() const;

    // Processes and desktop.
    // Ends every process of that name (macOS: the process name, all of them, forcibly, and
    // true; Windows: the exact image name, true when every one that could be opened was
    // terminated). The caller itself is among them when it names its own program.
    bool killAppProcess(const QString& name) const;
    // Windows: switches desktop composition through the helper library aerowrap and reports
    // whether it accepted; false when the library or its export is missing. macOS: true.
    bool SetSystemEnableAeroForWin(bool enable) const;
    // Windows: gives the file the hidden attribute; macOS: nothing.
    void hideWindowsFile(const QString& path) const;

    // Validators, comparison and font.
    // Parses a dotted IPv4 address into `bytes`, first part first; `bytes` is untouched when
    // the text is not one.
    bool IPv4StrToUC(const QString& text, unsigned char bytes[4]) const;
    // The same check; on success `text` becomes the normal form (010.001.1.1 -> 10.1.1.1).
    bool checkIpAddressIsValid(QString& text) const;
    bool checkWifiPasswordIsValid(int securityMode, const QString& password) const;
    // -1, 0 or +1 (see compareVersionTexts).
    int versionCompareStr(const QString& a, const QString& b) const;
    // The font family of the pages' style sheets, from the installed families.
    QString findBestFont() const;

  private:
    CSystemUtil() = default;

    QString dataFilePath(const char* name) const;
    void createFlag(const char* name) const;
};
