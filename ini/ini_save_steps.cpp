/*
 * Carries out the steps of replacing a file through a temporary one: finding the real target,
 * probing it, then creating, writing, syncing and renaming the temporary. Small wrappers give
 * Windows and POSIX calls one form, negative with errno on failure. Step turns that into an error
 * number, and ProbeCode or IoCode turns the number into a store code. A TempFile must go through
 * Create, Write and Replace in that order; if it is destroyed before Replace succeeds, it removes
 * its file. A fault hook can make the steps fail on demand.
 */
#include "ini/ini_save_steps.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "ini/inifile.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lt::ini {

namespace {

SaveFaultHook saveFaultHook = nullptr;

// The target's directory with its trailing separator, or "" for the working directory.
std::string DirectoryPrefix(const std::string& target) {
#ifdef _WIN32
    // The colon counts too, so "C:x.ini" gives "C:", the drive's current folder.
    size_t separator = target.find_last_of("/\\:");
#else
    size_t separator = target.find_last_of('/');
#endif
    return separator == std::string::npos ? std::string() : target.substr(0, separator + 1);
}

// The injected error of a step, or 0.
int Fault(SaveStep step) {
    return saveFaultHook ? saveFaultHook(step) : 0;
}

constexpr int kMaxTempNumber = 999;
constexpr int kMaxDeniedTempNames = 100;

#ifdef _WIN32
constexpr int kReadWrite = _O_RDWR | _O_BINARY;
// Exclusive creation fails on an existing name, so no file already there is overwritten. Binary
// mode keeps the CR LF of the text from being translated again.
constexpr int kCreateNew = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY;
int OpenFile(const std::string& path, int flags) {
    return _open(path.c_str(), flags, _S_IREAD | _S_IWRITE);
}
int CloseFile(int fd) {
    return _close(fd);
}
int RemoveFile(const std::string& path) {
    return _unlink(path.c_str());
}
int WriteSome(int fd, const char* data, size_t size) {
    // At most 1 GiB per call, so the count fits the int returned; TempFile::Write loops over the
    // rest.
    unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
    return _write(fd, data, chunk);
}
int SyncFile(int fd) {
    return _commit(fd);
}
// 0 when it exists (its kind set), else -1 with errno.
int StatPath(const std::string& path, bool* isDirectory, bool* isRegular) {
    struct _stat64 info;
    if (_stat64(path.c_str(), &info) != 0) return -1;
    *isDirectory = (info.st_mode & _S_IFDIR) != 0;
    *isRegular = (info.st_mode & _S_IFREG) != 0;
    return 0;
}
int RenameOver(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    DWORD error = GetLastError();
    // Put into errno terms so that IoCode can sort it like a POSIX error. A target held open by
    // another program counts as access denied.
    errno = (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) ? EACCES
            : (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)    ? ENOSPC
                                                                               : EIO;
    return -1;
}
#else
constexpr int kReadWrite = O_RDWR | O_CLOEXEC;
constexpr int kCreateNew = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
int OpenFile(const std::string& path, int flags) {
    return ::open(path.c_str(), flags, 0666);
}
int CloseFile(int fd) {
    return ::close(fd);
}
int RemoveFile(const std::string& path) {
    return ::unlink(path.c_str());
}
int WriteSome(int fd, const char* data, size_t size) {
    return static_cast<int>(::write(fd, data, size > 0x40000000u ? 0x40000000u : size));
}
int SyncFile(int fd) {
    return ::fsync(fd);
}
int StatPath(const std::string& path, bool* isDirectory, bool* isRegular) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return -1;
    *isDirectory = S_ISDIR(info.st_mode);
    *isRegular = S_ISREG(info.st_mode);
    return 0;
}
int RenameOver(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}
#endif

bool IsPathError(int error) {
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG
#ifdef ELOOP
           || error == ELOOP
#endif
        ;
}

bool IsAccessError(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == EISDIR || error == EBUSY
#ifdef ETXTBSY
           || error == ETXTBSY
#endif
        ;
}

bool IsDiskFull(int error) {
    return error == ENOSPC || error == EFBIG
#ifdef EDQUOT
           || error == EDQUOT
#endif
        ;
}

int ProbeCode(int error) {
    if (IsPathError(error)) return kIniPathNotExaminable;
    if (IsAccessError(error)) return kIniAccessDenied;
    return kIniIoFailure;
}

int IoCode(int error) {
    if (error == ENOMEM) return kIniOutOfMemory;
    if (IsAccessError(error)) return kIniAccessDenied;
    if (IsDiskFull(error)) return kIniDiskFull;
    return kIniIoFailure;
}

// Runs a file call that returns negative with errno on failure, unless a fault is injected.
template <typename Call>
int Step(SaveStep step, Call&& call) {
    if (int error = Fault(step)) return error;
    // Cleared first, so a failure that sets no errno becomes EIO instead of a stale number, or 0,
    // which would read as success.
    errno = 0;
    if (call() < 0) return errno ? errno : EIO;
    return 0;
}

}  // namespace

void SetSaveFaultHook(SaveFaultHook hook) {
    saveFaultHook = hook;
}

std::string TempFileName(const std::string& target, int number) {
    // In the target's own folder, because a rename cannot cross file systems: "dir/x.ini" with
    // number 3 gives "dir/ini$$3.CVI".
    return DirectoryPrefix(target) + "ini$$" + std::to_string(number) + ".CVI";
}

// A rename over a symbolic link replaces the link and not the file behind it, so the save works on
// the name at the end of the chain.
std::string SaveTarget(const std::string& path) {
    // Followed link by link, so that one to a name that does not exist (yet) leads there
    // too; a cycle stays at `path`, whose probe then fails.
    namespace fs = std::filesystem;
    constexpr int kMaxLinks = 40;
    std::error_code error;
    fs::path target = path;
    for (int links = 0; links < kMaxLinks && fs::is_symlink(target, error); ++links) {
        const fs::path next = fs::read_symlink(target, error);
        if (error) return path;
        // A relative link counts from the folder it lies in: /a/x.ini pointing to ../b/y.ini leads
        // to /b/y.ini.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.lexically_normal().string();
}

void KeepPermissions(const std::string& target, const std::string& temp) {
    std::error_code error;
    const auto status = std::filesystem::status(target, error);
    // A new target has no permissions to copy, and a failure to set them does not stop the save.
    // It must run before the rename, while the old file still has its mode.
    if (error || !std::filesystem::exists(status)) return;
    std::filesystem::permissions(temp, status.permissions(), std::filesystem::perm_options::replace,
                                 error);
}

int ProbeTarget(const std::string& path) {
    if (int error = Fault(SaveStep::Probe)) return ProbeCode(error);
    bool isDirectory = false;
    bool isRegular = false;
    if (StatPath(path, &isDirectory, &isRegular) == 0) {
        if (isDirectory) return kIniAccessDenied;
        // The rename would put a file in place of a device node or FIFO: never replace one.
        if (!isRegular) return kIniNotAFile;
        // Opened without truncating, only to learn whether writing is allowed. On POSIX a rename
        // needs rights on the folder alone and would replace a read-only file.
        int fd = OpenFile(path, kReadWrite);
        if (fd < 0) return ProbeCode(errno);
        CloseFile(fd);
        return 0;
    }
    if (errno != ENOENT) return kIniPathNotExaminable;
    // A missing target is created to test the folder and removed at once, so a save that fails
    // later leaves no empty file behind.
    int fd = OpenFile(path, kCreateNew);
    if (fd < 0) return ProbeCode(errno);
    CloseFile(fd);
    RemoveFile(path);
    return 0;
}

TempFile::~TempFile() {
    // Closed before it is removed, since Windows does not delete a file opened this way while it
    // is open.
    if (fd_ >= 0) CloseFile(fd_);
    if (!path_.empty() && !done_) RemoveFile(path_);
}

int TempFile::Create(const std::string& target) {
    int denied = 0;
    for (int number = 0; number <= kMaxTempNumber; ++number) {
        std::string name = TempFileName(target, number);
        int fd = -1;
        int error = Step(SaveStep::CreateTemp, [&] { return fd = OpenFile(name, kCreateNew); });
        if (error == 0) {
            // Set only after the creation succeeded, so the destructor cannot remove a file that
            // was already there.
            path_ = std::move(name);
            fd_ = fd;
            return 0;
        }
        if (error == EEXIST) continue;
        if (IsPathError(error)) return kIniPathNotExaminable;
        // A denied name does not end the search, as the next one may work; the 101st denial does.
        if (error != EACCES || ++denied > kMaxDeniedTempNames) return kIniTempCreateFailed;
    }
    // With no denial, all 1000 names, 0 to 999, were taken.
    return denied > 0 ? kIniTempCreateFailed : kIniNoTempName;
}

int TempFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        int written = 0;
        int error = Step(SaveStep::Write, [&] {
            // A call interrupted by a signal is repeated inside the step, so the fault hook is
            // asked once per piece written.
            do {
                written = WriteSome(fd_, bytes.data(), bytes.size());
            } while (written < 0 && errno == EINTR);
            return written;
        });
        if (error) return IoCode(error);
        // Without this a call that writes nothing would repeat forever.
        if (written == 0) return kIniIoFailure;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    // Before the rename, so the target's name never points to data that has not reached the disk.
    if (int error = Step(SaveStep::Sync, [&] { return SyncFile(fd_); })) return IoCode(error);
    return 0;
}

int TempFile::Replace(const std::string& target) {
    int fd = fd_;
    // Given up first, so the destructor cannot close the number a second time, when it may belong
    // to another file.
    fd_ = -1;
    // The descriptor is given up whatever close answers.
    int error = Fault(SaveStep::Close);
    // The file is really closed even when a fault is injected, and the injected error wins. A
    // failing close can report a late write error, so the rename is not tried after it.
    if (CloseFile(fd) < 0 && error == 0) error = errno ? errno : EIO;
    if (error) return IoCode(error);
    error = Step(SaveStep::Replace, [&] { return RenameOver(path_, target); });
    if (error) return IoCode(error);
    // One sync, the file's: a rename lost in a crash leaves the old file, never a part.
    done_ = true;
    return 0;
}

}  // namespace lt::ini
