#include "platform/ports/device_lock.h"

#ifndef _WIN32
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#endif

namespace lt::platform {

#ifdef _WIN32
bool LockOpenDevice(int, std::string*) {
    return true;  // Windows opens a COM port for one program only.
}
#else
namespace {

// The process holding a lock on the inode `id` ("MAJ:MIN:INODE" as /proc/locks writes it).
std::string LockHolder(const std::string& id) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, inode;
        fields >> number >> kind >> mode >> access >> pid >> inode;
        if (kind != "FLOCK" || inode != id) continue;
        std::ifstream comm("/proc/" + pid + "/comm");
        std::string name;
        std::getline(comm, name);
        return "PID " + pid + (name.empty() ? "" : " (" + name + ")");
    }
    return {};
}

// The inode as /proc/locks names it.
std::string InodeId(const struct stat& status) {
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%lu", major(status.st_dev), minor(status.st_dev),
                  static_cast<unsigned long>(status.st_ino));
    return id;
}

}  // namespace

bool LockOpenDevice(int fd, std::string* holder) {
    holder->clear();
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return true;
    if (errno != EWOULDBLOCK) return true;  // no such locks here: nothing to keep apart
    struct stat status {};
    if (::fstat(fd, &status) == 0) *holder = LockHolder(InodeId(status));
    return false;
}
#endif

}  // namespace lt::platform
