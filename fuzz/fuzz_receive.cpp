// The program's receive path under fuzzing: the whole logic (handshake, RUN, VIDEO, DATA,
// GET/SEND, teach, recorder, X-FLASH, the Connect popup) on a fake runtime without Qt.
// The input is the user's actions and every byte the sensor sends (fuzz/README.md).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/receive/program_run.h"

namespace {

std::string runDir;

void RemoveRunDir() {
    std::error_code ec;
    std::filesystem::remove_all(runDir, ec);
}

// Files the program writes (settings on close, with fsync) go to memory when there is a
// memory file system: a disk's sync would cost more than the rest of a run.
std::filesystem::path RunParent() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    runDir = (RunParent() / ("lt-fuzz-receive-" + std::to_string(getpid()))).string();
    lt::fuzz::PrepareRuns(LT_SOURCE_DIR "/panels", runDir);
    std::atexit(RemoveRunDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lt::fuzz::RunProgramOnce(lt::fuzz::SplitInput(data, size));
    return 0;
}
