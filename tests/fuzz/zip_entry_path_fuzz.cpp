// The names and link targets of package entries: what the checks let through must stay inside
// the install folder when read part by part, the way the system reads a path. The input is a
// link's name, a zero byte, and its target.
#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "update/package_entry_path.h"

namespace {

QList<QByteArray> partsOf(QByteArray path) {
    path.replace('\\', '/');
    return path.split('/');
}

// How many levels below the install folder the path leads, starting `depth` levels down; -1
// once it climbs above the install folder.
int depthAfter(const QByteArray& path, int depth) {
    for (const QByteArray& part : partsOf(path)) {
        if (part == "..") {
            if (--depth < 0) {
                return -1;
            }
        } else if (!part.isEmpty() && part != ".") {
            ++depth;
        }
    }
    return depth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype zero = input.indexOf('\0');
    const QByteArray name = zero < 0 ? input : input.left(zero);
    const QByteArray target = zero < 0 ? QByteArray() : input.mid(zero + 1);

    const bool absolute =
        name.startsWith('/') || name.startsWith('\\') || (name.size() >= 2 && name.at(1) == ':');
    if (package_entry_path::isSafeEntryName(name) && (absolute || depthAfter(name, 0) < 0)) {
        std::abort();
    }
    if (!package_entry_path::isSafeEntryName(name) ||
        !package_entry_path::isSafeLinkTarget(name, target)) {
        return 0;
    }
    const bool targetAbsolute = target.startsWith('/') || target.startsWith('\\') ||
                                (target.size() >= 2 && target.at(1) == ':');
    // The link's folder: its name without the last part (which holds no ".." here).
    QList<QByteArray> folder = partsOf(name);
    folder.removeLast();
    const int folderDepth = depthAfter(folder.join('/'), 0);
    if (targetAbsolute || depthAfter(target, folderDepth) < 1) {
        std::abort();
    }
    return 0;
}
