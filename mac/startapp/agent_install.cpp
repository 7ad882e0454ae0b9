// Installing the USB-arrival agent and its launch-agent property list into the user's home
// folder, restarting the agent, and writing KestroPath.ini for first-generation Wi-Fi dongles.
#include <sys/stat.h>
#include <sys/sysctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app_delegate.h"
#include "cocoa_facade.h"
#include "host_environment.h"
#include "program_log.h"
#include "property_list_file.h"

namespace quillane {

namespace {

namespace fs = std::filesystem;
using mac::programLog;

// Read from the bundle's property list and from the installed one; the two values decide whether
// the installed list is replaced.
constexpr char kVersionKey[] = "PellwickVersion";
// As shipped, the property list's paths lie in the build machine's home folder.
constexpr char kShippedHome[] = "/Users/brovant";
// Compared with the command name in the kernel's process table, not with a bundle identifier.
constexpr char kAgentProcessName[] = "Pellwick";
// The kill loop ends after this many kills even if a process of that name is still listed.
constexpr int kMostKills = 10;
// Values of deviceModelType_ for which handlePellwick also writes the launch path file.
constexpr int kFirstGenerationWifiModels[] = {3, 4, 5};

// An error while looking, such as a parent folder that may not be searched, counts as "not there",
// because this overload reports through the error code and does not throw.
bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(mac::hostPath(path), error);
}

// Creates the folder with its parents when missing; false when it cannot.
bool ensureFolder(const std::string& path) {
    // The return value of create_directories is no use as a test, since it is false for a folder
    // that already exists. The check that follows also rejects a plain file standing in the
    // folder's place.
    std::error_code error;
    fs::create_directories(mac::hostPath(path), error);
    return !error && fs::is_directory(mac::hostPath(path), error);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    // getline yields no part after a final separator, so the empty one is added here: "1.2." gives
    // "1", "2" and "", three parts and not two.
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// Text that does not begin with a number counts as 0, and anything after the digits is ignored:
// "7b" gives 7.
int asInteger(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::optional<std::string> versionOf(const std::string& plistPath) {
    auto version = readPropertyListString(mac::hostPath(plistPath), kVersionKey);
    if (version) {
        programLog("programValue: " + *version);
    }
    return version;
}

// The process id of the running process with that command name (at most 16 characters
// compared), the last one listed; 0 when none.
pid_t getProcessIdByName(const char* name) {
    int query[] = {CTL_KERN, KERN_PROC, KERN_PROC_ALL};
    // The first call passes no buffer and so learns just the size needed. The table can grow
    // before the second call, which is why that one sits in a loop.
    size_t size = 0;
    if (sysctl(query, 3, nullptr, &size, nullptr, 0) != 0) {
        return 0;
    }
    std::vector<kinfo_proc> processes;
    for (;;) {
        // The division rounds down and one entry is added, so the buffer has room for at least the
        // size reported.
        processes.resize(size / sizeof(kinfo_proc) + 1);
        size = processes.size() * sizeof(kinfo_proc);
        if (sysctl(query, 3, processes.data(), &size, nullptr, 0) == 0) {
            break;
        }
        // A buffer that proved too small is worth another round; any other error ends the search
        // with 0, the same answer as for no match.
        if (errno != ENOMEM) {
            return 0;
        }
        size += size / 10;  // the table grew meanwhile
    }
    pid_t found = 0;
    // size now holds the bytes actually filled in, so spare entries at the end of the vector are
    // not examined.
    for (size_t index = 0; index < size / sizeof(kinfo_proc); ++index) {
        if (std::strncmp(processes[index].kp_proc.p_comm, name, MAXCOMLEN) == 0) {
            found = processes[index].kp_proc.p_pid;
        }
    }
    return found;
}

// The three strings are paths in a home folder and so differ from user to user; the shipped folder
// is exchanged for this user's. Expects the list to be installed already and reports false when it
// is not.
bool modifyPlist(const std::string& path) {
    programLog("in modifyPlist(), filePath = " + path);
    if (!exists(path)) {
        programLog("in modifyPlist(), filePath is not existed");
        return false;
    }
    return replaceInPropertyListStrings(mac::hostPath(path),
                                        {"Program", "StandardErrorPath", "StandardOutPath"},
                                        kShippedHome, cocoa::homeDirectory());
}

bool removeDestination(const std::string& destination) {
    std::error_code error;
    // A destination that does not exist is no error for remove_all, so just a real failure to
    // delete stops the installation.
    fs::remove_all(mac::hostPath(destination), error);
    if (error) {
        programLog("in copyPList2PC(), delete dstFile fail error: " + error.message());
        return false;
    }
    return true;
}

// Copies the bundle resource `name` (a file or a folder) to `destination`, deleting the
// destination first when asked; logs under `caller` and `what`. False on failure.
bool copyResource(const std::string& name, const std::string& destination, bool removeFirst,
                  const std::string& caller, const std::string& what) {
    const auto source = cocoa::bundleResourcePath(name, "");
    programLog("in " + caller + "(), sourcePath = " + source.value_or("(null)"));
    // Replacing needs the removal first: without an overwrite option fs::copy fails on a file that
    // already exists. For the agent's folder it also clears out files that the new version no
    // longer has.
    if (removeFirst && !removeDestination(destination)) {
        return false;
    }
    std::error_code error;
    if (!source) {
        // A resource missing from the bundle is turned into an error code, so it is logged and
        // reported in the same way as a failed copy.
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    } else {
        fs::copy(mac::hostPath(*source), mac::hostPath(destination), fs::copy_options::recursive,
                 error);
    }
    if (error) {
        programLog("in " + caller + "(), copy " + what + " error: " + error.message());
        return false;
    }
    programLog("in " + caller + "(), copy " + what + " successful.");
    return true;
}

}  // namespace

// True when the property list inside the bundle is to be installed over the one at
// `installedPath`.
static bool compareVersion(const std::string& sourceName, const std::string& installedPath) {
    const auto sourcePath = cocoa::bundleResourcePath(sourceName, "");
    const auto source = sourcePath ? versionOf(*sourcePath) : std::nullopt;
    const auto installed = versionOf(installedPath);
    // With no readable version installed, a bundle copy that has one is enough to install; when
    // neither has one, the installed file stays.
    if (!installed) {
        return source.has_value();
    }
    if (!source) {
        return false;
    }
    const auto sourceParts = split(*source, '.');
    const auto installedParts = split(*installed, '.');
    // The number of parts is compared before their values, so "2.0" against an installed "3.0.1"
    // means install.
    if (sourceParts.size() != installedParts.size()) {
        return true;
    }
    // Versions of equal length are compared by number when they have three parts; with another
    // length the installed copy stays.
    if (sourceParts.size() != 3) {
        return false;
    }
    // The first part that differs decides, and as a number: 1.10.0 is installed over 1.9.5 because
    // 10 is greater than 9, where a comparison of text would say the opposite. Equal versions run
    // through the loop and leave the installed copy alone.
    for (size_t index = 0; index < 3; ++index) {
        const int mine = asInteger(sourceParts[index]);
        const int theirs = asInteger(installedParts[index]);
        if (mine > theirs) {
            programLog("kestro version is large macDevice version");
            return true;
        }
        if (mine < theirs) {
            return false;
        }
    }
    return false;
}

// Installs the property list. Only the installed copy is adapted to this user: the one inside
// the bundle stays as shipped (the dongle volume may be read-only, and is shared by users).
static bool copyPList2PC(const std::string& name, const std::string& destination,
                         bool removeFirst) {
    programLog("in copyPList2PC(), pInfoFile  = " + name + ", pInfoFilePath = " + destination);
    if (!copyResource(name, destination, removeFirst, "copyPList2PC", "Pellwick Info.plist")) {
        return false;
    }
    programLog("in copyPList2PC(), change file attributes to 644");
    // The copy takes its permissions from the source, which depend on the volume it came from, so
    // they are set outright. launchd refuses a property list that the group or others may write.
    if (::chmod(mac::hostPath(destination).c_str(), 0644) != 0) {
        programLog("in copyPList2PC(), change file attributes error: " + std::to_string(errno));
        return false;
    }
    modifyPlist(destination);
    return true;
}

// Installs the agent application and restarts it.
static bool copyKestro2PC(const std::string& name, const std::string& destination,
                          bool removeFirst) {
    programLog("in handlePellwick(), Pellwick not existed");
    if (!copyResource(name, destination, removeFirst, "handlePellwick", "Pellwick app")) {
        return false;
    }
    // The new bundle is in place before the old process is killed, so whatever starts the agent
    // next gets the new copy. The name is looked up afresh in each round, since several processes
    // may bear it, until none is listed.
    for (int kills = 0; kills < kMostKills; ++kills) {
        const pid_t pid = getProcessIdByName(kAgentProcessName);
        if (pid == 0) {
            break;
        }
        programLog("getProcessIdByName(), pid = " + std::to_string(pid) + ", call kill process\n");
        const int result = kill(pid, SIGKILL);
        programLog("kill process result = " + std::to_string(result) + ", kill process\n");
        // A kill that was refused, as for another user's process, would most likely be refused
        // again for the same process, so the loop gives up.
        if (result != 0) {
            break;
        }
    }
    // Does not wait for the agent. The true returned below tells that the copy succeeded, whether
    // or not the application opened.
    cocoa::launchApplication(destination);
    std::fputs("after call launchApplication ", stdout);
    return true;
}

// Records the start app's own location on the device, relative to the device folder, in a file
// there. The folder and the file are created when missing, then the content is replaced as a
// whole. The caller gets no result; the outcome is in the log.
static void writeZRALaunchPath(const AppDelegate& delegate, const Configuration& configuration,
                               const std::string& deviceFolder) {
    programLog("in writeZRALaunchPath(), usbRootPath = " + deviceFolder + "\n");
    const std::string configFolder =
        deviceFolder + "/" + configurationValue(configuration, "usbConfigPath").value_or("");
    programLog("in writeZRALaunchPath(), usbConfigurePath = " + configFolder + "\n");
    if (!exists(configFolder)) {
        if (!ensureFolder(configFolder)) {
            programLog("in writeZRALaunchPath(), create usbConfigurePath = " + configFolder +
                       " fail\n");
            return;
        }
        programLog("in writeZRALaunchPath(), create usbConfigurePath = " + configFolder +
                   " successful\n");
    }
    const std::string file =
        deviceFolder + "/" + configurationValue(configuration, "kestroConfigFilePath").value_or("");
    programLog("in writeZRALaunchPath(), kestroConfigurePath = " + file + " \n");
    if (!exists(file)) {
        // Append mode creates the file without emptying one that appeared since the check, and the
        // temporary stream closes it at once.
        if (!std::ofstream(mac::hostPath(file), std::ios::app)) {
            programLog("in writeZRALaunchPath(), create kestroConfigurePath = " + file + " fail\n");
            return;
        }
        programLog("in writeZRALaunchPath(), create kestroConfigurePath = " + file +
                   " successful\n");
    }
    const std::string running = delegate.getRunningPath();
    // Cuts off the device folder and the slash after it: "/Volumes/KEY" has 12 characters, so
    // "/Volumes/KEY/App/x.app" is cut at 13 and leaves "App/x.app". This relies on the running
    // path beginning with that folder. The minimum keeps substr from throwing on a shorter path,
    // which gives empty content.
    const std::string content = running.substr(std::min(running.size(), deviceFolder.size() + 1));
    programLog("FileContent = " + content + "\n");
    const fs::path target = mac::hostPath(file);
    // The text goes to a second file in the same folder, so the rename stays within one volume and
    // a failed write leaves the present file untouched.
    const fs::path beside = target.string() + ".new";
    bool written = false;
    {
        std::ofstream out(beside, std::ios::binary | std::ios::trunc);
        out << content;
        // Flushing brings a write error, such as a full volume, to light while it can still
        // prevent the rename. The end of the block then closes the file before it is renamed.
        written = static_cast<bool>(out.flush());
    }
    std::error_code error;
    if (written) {
        fs::rename(beside, target, error);
    }
    if (!written || error) {
        fs::remove(beside, error);
    }
    programLog(written && !error ? "writeZRALaunchPath file success"
                                 : "writeZRALaunchPath file fail");
}

// Handles the property list before the agent, because the list's version decides for both. A
// failed step ends the method, so the agent is not touched unless its list is in place, and the
// launch path file comes last.
void AppDelegate::handlePellwick() {
    programLog("in handlePellwick()");
    const std::string detectPath = getAttrValue("pellwickAppPath").value_or("");
    const std::string detectFile = getAttrValue("pellwickAppName").value_or("");
    const std::string infoPath = getAttrValue("pellwickInfoPath").value_or("");
    const std::string infoFile = getAttrValue("pellwickInfoName").value_or("");
    programLog("in handlePellwick(), detectPath = " + detectPath + " \n");
    programLog("in handlePellwick(), detectFile = " + detectFile + " \n");
    programLog("in handlePellwick(), pInfoPath = " + infoPath + " \n");
    programLog("in handlePellwick(), pInfoFile = " + infoFile + " \n");
    const std::string home = cocoa::homeDirectory();

    // The configured folders are relative to the home folder, so the installation belongs to this
    // user alone.
    const std::string infoFolder = home + "/" + infoPath;
    programLog("in handlePellwick(), pInfoPath: " + infoFolder);
    if (!exists(infoFolder)) {
        if (!ensureFolder(infoFolder)) {
            programLog("in handlePellwick(), create pInfo path = " + infoFolder + " fail\n");
            return;
        }
        programLog("in handlePellwick(), create pInfo path = " + infoFolder + " successful\n");
    }
    const std::string installedInfo = infoFolder + "/" + infoFile;
    programLog("in handlePellwick(), pInfoFilePath = " + installedInfo + " \n");
    // Carries the decision over to the agent below: true once an existing list has been replaced.
    // A list installed for the first time leaves it false.
    bool upgraded = false;
    if (exists(installedInfo)) {
        if (compareVersion(infoFile, installedInfo)) {
            programLog(
                "in handlePellwick(), Pellwick.plist in USB is newer than PC, copy it in USB "
                "to PC");
            if (!copyPList2PC(infoFile, installedInfo, true)) {
                programLog("in handlePellwick(), copy Pellwick.plist in USB to PC fail");
                return;
            }
            upgraded = true;
        } else {
            programLog("in handlePellwick(), Pellwick.plist in USB is older than PC, do nothing");
        }
    } else {
        programLog("in handlePellwick(), Pellwick Info.plist not existed");
        if (!copyPList2PC(infoFile, installedInfo, false)) {
            return;
        }
    }

    const std::string agentFolder = home + "/" + detectPath;
    programLog("in handlePellwick(), detectPath = " + agentFolder + " \n");
    if (!exists(agentFolder)) {
        if (!ensureFolder(agentFolder)) {
            programLog("in handlePellwick(), create detect path = " + agentFolder + " fail\n");
            return;
        }
        programLog("in handlePellwick(), create detect path = " + agentFolder + " successful\n");
    }
    const std::string installedAgent = agentFolder + "/" + detectFile;
    // Stays true when the agent present is kept, so the last step is still reached although
    // nothing was copied.
    bool installed = true;
    if (exists(installedAgent)) {
        programLog("in handlePellwick(), Pellwick app existed");
        if (!upgraded) {
            programLog("in handlePellwick(), Pellwick in USB is older than PC, do nothing");
        } else {
            programLog(
                "in handlePellwick(), Pellwick in USB is newer than PC, copy Pellwick in USB "
                "to PC");
            installed = copyKestro2PC(detectFile, installedAgent, true);
        }
    } else {
        programLog("in handlePellwick(), Pellwick not existed");
        installed = copyKestro2PC(detectFile, installedAgent, false);
    }
    if (!installed) {
        programLog("in handlePellwick(), copy Pellwick app in USB to PC fail");
        return;
    }

    // Reached on each successful run for these models, not just after an installation, so the
    // recorded path is renewed if the start app has moved on the device.
    if (std::find(std::begin(kFirstGenerationWifiModels), std::end(kFirstGenerationWifiModels),
                  deviceModelType_) != std::end(kFirstGenerationWifiModels)) {
        const std::string deviceFolder = getDevicePath();
        programLog("in handlePellwick(), usbRootPath: " + deviceFolder);
        writeZRALaunchPath(*this, configuration_, deviceFolder);
    }
}

}  // namespace quillane
