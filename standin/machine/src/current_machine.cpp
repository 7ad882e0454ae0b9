#include "kestro/machine/current_machine.h"

#include <mutex>
#include <string>

#include <sys/stat.h>

namespace kestro::machine {

namespace {

// Identity of the description file; a save replaces the file, so its inode changes.
struct FileStamp {
    std::string root;
    ino_t inode = 0;
    timespec modified{};
    off_t size = -1;

    bool operator==(const FileStamp& other) const {
        return root == other.root && inode == other.inode &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec && size == other.size;
    }
};

FileStamp stampOf(const std::filesystem::path& root) {
    FileStamp stamp;
    stamp.root = root.string();
    struct stat status {};
    if (::stat((root / "machine.json").c_str(), &status) == 0) {
        stamp.inode = status.st_ino;
        stamp.modified = status.st_mtim;
        stamp.size = status.st_size;
    }
    return stamp;
}

// The cache that every stand-in call reads. Like the system state it stands for, it is never
// destroyed: threads that the process leaves running keep reading it while exit() runs the
// static destructors.
struct Cache {
    std::mutex mutex;
    FileStamp stamp;
    std::shared_ptr<const Machine> machine;
};

}  // namespace

std::shared_ptr<const Machine> currentMachine() {
    static Cache* const cache = new Cache;
    std::mutex& mutex = cache->mutex;
    FileStamp& cachedStamp = cache->stamp;
    std::shared_ptr<const Machine>& cached = cache->machine;

    const auto root = Machine::currentRoot();
    const FileStamp stamp = root ? stampOf(*root) : FileStamp{};
    std::lock_guard lock(mutex);
    if (cached && stamp == cachedStamp) {
        return cached;
    }
    std::shared_ptr<const Machine> loaded;
    if (root && stamp.size >= 0) {
        try {
            loaded = std::make_shared<const Machine>(Machine::load(*root));
        } catch (const std::exception&) {
            loaded = nullptr;
        }
    }
    cached = loaded ? loaded : std::make_shared<const Machine>(Machine::empty());
    cachedStamp = stamp;
    return cached;
}

}  // namespace kestro::machine
