// The steps of a save, on the operating system's file calls. Each returns 0 or one of the
// store's negative result codes.
#pragma once

#include <string>
#include <string_view>

namespace lt::ini {

enum class SaveStep { Probe, CreateTemp, Write, Sync, Close, Replace };

// Test seam: when set, it is asked before each step; a non-zero answer is taken as the
// system error (errno value) of that step, which then fails as the real call would.
using SaveFaultHook = int (*)(SaveStep step);
void SetSaveFaultHook(SaveFaultHook hook);

// "ini$$<n>.CVI" in the target's directory.
std::string TempFileName(const std::string& target, int number);

// The file a save replaces: `path`, or the file a symbolic link at `path` leads to (the
// link stays a link).
std::string SaveTarget(const std::string& path);
// Gives `temp` the permission bits of `target` when that exists (a 0600 file stays 0600).
void KeepPermissions(const std::string& target, const std::string& temp);

// The target must be writable: an existing regular file opens for reading and writing, a
// missing one can be created (the probe file is removed again). Anything else that exists
// (a device node, a FIFO, a socket) is kIniNotAFile, a folder kIniAccessDenied.
int ProbeTarget(const std::string& path);

// A temporary file beside the target, open for writing. Its destructor closes and removes
// it unless Replace succeeded, so a failed save leaves nothing behind.
class TempFile {
  public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    int Create(const std::string& target);
    // Writes everything and forces it to the disk.
    int Write(std::string_view bytes);
    // Closes the file and renames it over the target in one step.
    int Replace(const std::string& target);

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
    bool done_ = false;
};

}  // namespace lt::ini
