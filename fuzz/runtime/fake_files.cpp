// files.h and default_folders.h on the real file system, inside the run's own folder.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/runtime/fake_runtime.h"
#include "platform/default_folders.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

std::string projectDir = ".";

}  // namespace

namespace lt::fuzz {

// Empties the folder but for the files the harness put there once (kept names).
void ResetFiles(const std::string& dir, const std::vector<std::string>& keep) {
    projectDir = dir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Only names directly in the folder are compared; a subfolder such as config goes with all it
    // holds.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (std::find(keep.begin(), keep.end(), name) == keep.end())
            fs::remove_all(entry.path(), ec);
    }
}

}  // namespace lt::fuzz

int GetProjectDir(std::string* dir) {
    *dir = projectDir;
    return 0;
}

// An absolute file name replaces dir, as the path operator does.
std::string MakePathname(const std::string& dir, const std::string& file) {
    return (fs::path(dir) / file).string();
}

// A folder counts as not found, and size is then left untouched.
int GetFileInfo(const std::string& path, long* size) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return 0;
    *size = static_cast<long>(fs::file_size(path, ec));
    return 1;
}

// A file that was not there gives -1 too, because remove reports false for it.
int DeleteFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec) ? 0 : -1;
}

// Nothing is hidden here; the result only tells whether the path exists.
int HideFile(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec) ? 0 : -1;
}

int ReadWholeFile(const std::string& path, std::string* bytes) {
    std::error_code ec;
    // Checked before any reading: a missing file and one over the limit both give -3, while -1
    // means it could not be opened.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxReadFileSize) return -3;
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::stringstream text;
    text << in.rdbuf();
    *bytes = text.str();
    return 0;
}

// The bytes go to a neighbour file that then takes the target's name, so a failed write leaves the
// old content in place.
int WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush()) return -1;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    return ec ? -1 : 0;
}

int AppendToFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush() ? 0 : -1;
}

int FileToArray(const std::string& path, std::vector<double>* values, int maxCount) {
    std::ifstream in(path);
    if (!in) return -1;
    values->clear();
    std::string token;
    while (static_cast<int>(values->size()) < maxCount && in >> token) {
        char* end = nullptr;
        const double v = std::strtod(token.c_str(), &end);
        // The whole token must be a number: "12x" ends the read with -2, and values keeps the
        // numbers before it. Tokens past maxCount are not looked at.
        if (end != token.c_str() + token.size()) return -2;
        values->push_back(v);
    }
    return static_cast<int>(values->size());
}

bool IsDirectoryWritable(const std::string& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec);
}

std::string UserConfigDir() {
    const std::string dir = MakePathname(projectDir, "config");
    std::error_code ec;
    // Made on each call, because ResetFiles removes it between runs.
    fs::create_directories(dir, ec);
    return dir;
}

std::string DefaultDataDir() {
    return projectDir;
}
