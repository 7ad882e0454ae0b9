// The Windows bodies of the system utilities.
#include <windows.h>

#include <tlhelp32.h>

#include <QDebug>
#include <array>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "core/zra_application.h"
#include "platform/win/exe_file_version.h"
#include "platform/win/wide_text.h"
#include "platform/win/windows_command_line.h"

namespace {

constexpr char kDefaultPublicFolder[] = "C:\\Users\\Public";
constexpr char kDataFolderName[] = "Velmo";
constexpr char kConfigurationFolderName[] = ".Configure";
constexpr DWORD kPublicVariableSize = MAX_PATH;

// The desktop-composition helper and its one export: int SystemEnableAero(int enable), which
// reports success with a result of 0 or more.
constexpr char kAeroLibraryName[] = "aerowrap.dll";
constexpr char kAeroExportName[] = "SystemEnableAero";
using SystemEnableAeroFunction = int (*)(int);

QString withSlashes(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Slashes are converted after joining, so "C:\Users\Public" and "Velmo" give
// "C:/Users/Public/Velmo".
QString joined(const QString& folder, const char* name) {
    return withSlashes(QStringLiteral("%1/%2").arg(folder, QLatin1String(name)));
}

// Closes a kernel handle when the scope ends.
class HandleCloser {
  public:
    // Takes over a valid handle; callers check for failure before they construct it.
    explicit HandleCloser(HANDLE handle) : handle_(handle) {}
    ~HandleCloser() { CloseHandle(handle_); }
    // Copying is ruled out because two owners would close the same handle twice.
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

  private:
    HANDLE handle_;
};

// Unloads a library when the scope ends.
class LibraryUnloader {
  public:
    // Function pointers taken from the library must not be called once this object is gone.
    explicit LibraryUnloader(HMODULE library) : library_(library) {}
    ~LibraryUnloader() { FreeLibrary(library_); }
    LibraryUnloader(const LibraryUnloader&) = delete;
    LibraryUnloader& operator=(const LibraryUnloader&) = delete;

  private:
    HMODULE library_;
};

}  // namespace

QString CSystemUtil::getPublicPath() const {
    std::array<char, kPublicVariableSize> buffer{};
    const DWORD length = GetEnvironmentVariableA("PUBLIC", buffer.data(), kPublicVariableSize);
    // Zero means the variable is missing or empty. When the buffer is too small, the call returns
    // the size it needs, which is at least the buffer size, so both cases use the default folder.
    if (length == 0 || length >= kPublicVariableSize) {
        return QString::fromLatin1(kDefaultPublicFolder);
    }
    return QString::fromLocal8Bit(buffer.data(), static_cast<qsizetype>(length));
}

QString CSystemUtil::getDataPath() const {
    return joined(getPublicPath(), kDataFolderName);
}

// The configuration folder at the root of the current folder's drive, wherever on the drive
// the program lies.
QString CSystemUtil::getUsbDataPath() const {
    const QString current = withSlashes(platformCurrentPath());
    // For "E:/tools/app" the first slash is at index 2, which leaves "E:" and gives a folder
    // directly under "E:/". The result follows the current folder, so changing that to another
    // drive changes this path too.
    const QString drive = current.left(current.indexOf(QLatin1Char('/')));
    return QStringLiteral("%1/%2").arg(drive, QLatin1String(kConfigurationFolderName));
}

QString CSystemUtil::getKestroZiveZRAAppForMacInHddPath() const {
    return QString();
}

QString CSystemUtil::getKestroZiveZRAInHddExePath() const {
    return joined(getKestroZiveZRAInHddPath(), zra::kWindowsExecutableName);
}

QString CSystemUtil::getZraExeVersionInHDD() const {
    QString version;
    // The result is not needed: on failure the version stays empty, which the launch code treats
    // like one that is too old.
    readExeFileVersion(getKestroZiveZRAInHddExePath(), version);
    return version;
}

// Orbalo.exe ManualProtection -p=<folder> <arguments>..., each argument quoted as the
// application's C runtime splits it again, so that every one arrives exactly as given.
void CSystemUtil::runZraInHDD(const QString& folder, const QStringList& arguments) const {
    QStringList zraArguments{QLatin1String(zra::kManualProtectionArgument)};
    if (!folder.isEmpty()) {
        // Prefix and folder form one list entry, so a folder with blanks is quoted together with
        // its prefix and arrives as a single argument.
        zraArguments << QLatin1String(zra::kProgramFolderArgumentPrefix) + folder;
    }
    zraArguments << arguments;
    // CreateProcessW may change this text in place, so it has to be a writable buffer.
    std::basic_string<WCHAR> commandLine =
        toWideUnits(windowsCommandLine(getKestroZiveZRAInHddExePath(), zraArguments));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        qCDebug(tarpexCoreLog, "runZraInHDD : CreateProcessW failed, error = %u", GetLastError());
        return;
    }
    // Nothing waits for the application: it runs on its own.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Walks a snapshot of the running processes and ends those whose executable name equals the given
// one, upper and lower case included. With no match both counts are 0 and the result is true; a
// process that was opened but could not be terminated makes it false.
bool CSystemUtil::killAppProcess(const QString& name) const {
    int foundCount = 0;
    int killCount = 0;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        HandleCloser closeSnapshot(snapshot);
        PROCESSENTRY32W entry{};
        // Process32FirstW fails unless the structure's size is set beforehand.
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot, &entry); more;
             more = Process32NextW(snapshot, &entry)) {
            if (fromWideUnits(entry.szExeFile, MAX_PATH) != name) {
                continue;
            }
            const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
            if (process == nullptr) {
                continue;
            }
            // Declared inside the loop, so each process handle is closed before the next entry is
            // looked at.
            HandleCloser closeProcess(process);
            // Termination is only started here; the process may still be shutting down when the
            // call returns.
            if (TerminateProcess(process, 0)) {
                ++killCount;
            }
            ++foundCount;
        }
    }
    qCDebug(tarpexCoreLog, "killAppProcess : appName = %s, findCount = %d, killCount = %d\n",
            name.toLatin1().constData(), foundCount, killCount);
    return foundCount == killCount;
}

bool CSystemUtil::SetSystemEnableAeroForWin(bool enable) const {
    const HMODULE library = LoadLibraryA(kAeroLibraryName);
    if (library == nullptr) {
        return false;
    }
    // The library stays loaded until the return value below has been computed, then it is released
    // on every path out.
    LibraryUnloader unload(library);
    // The cast is unchecked, so the function type must match the export's real signature.
    const auto systemEnableAero = reinterpret_cast<SystemEnableAeroFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, kAeroExportName)));
    if (systemEnableAero == nullptr) {
        return false;
    }
    return systemEnableAero(enable ? 1 : 0) >= 0;
}

void CSystemUtil::hideWindowsFile(const QString& path) const {
    const QByteArray fileName = path.toLatin1();
    const DWORD attributes = GetFileAttributesA(fileName.constData());
    // The failure value has all bits set, so it must not reach the combination below.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    // The call replaces the whole attribute set; adding the hidden bit to the current value keeps
    // others such as read-only.
    SetFileAttributesA(fileName.constData(), attributes | FILE_ATTRIBUTE_HIDDEN);
}
