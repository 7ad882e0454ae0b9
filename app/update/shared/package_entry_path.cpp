#include "update/package_entry_path.h"

#include <QList>

#include "update/package_entry_files.h"

namespace package_entry_path {

namespace {

QList<QByteArray> partsOf(QByteArray path) {
    path.replace('\\', '/');
    return path.split('/');
}

bool isAbsolute(const QByteArray& path) {
    return path.startsWith('/') || path.startsWith('\\') || (path.size() >= 2 && path.at(1) == ':');
}

}  // namespace

bool isSafeEntryName(const QByteArray& name) {
    if (name.isEmpty() || isAbsolute(name) || !package_entry_files::namesItsOwnFile(name)) {
        return false;
    }
    for (const QByteArray& part : partsOf(name)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

bool isSafeLinkTarget(const QByteArray& linkName, const QByteArray& target) {
    if (target.isEmpty() || isAbsolute(target)) {
        return false;
    }
    // The link's own folder, as a stack of parts below the install folder.
    QList<QByteArray> folder = partsOf(linkName);
    folder.removeLast();
    folder.removeAll(QByteArray());
    folder.removeAll(QByteArray("."));
    for (const QByteArray& part : partsOf(target)) {
        if (part.isEmpty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (folder.isEmpty()) {
                return false;
            }
            folder.removeLast();
        } else {
            folder.append(part);
        }
    }
    // A link naming the install folder itself could be walked through with "..".
    return !folder.isEmpty();
}

}  // namespace package_entry_path
