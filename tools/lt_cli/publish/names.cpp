/*
 * Turns device paths, model data and clock readings into the text that names a sensor and stamps
 * its messages. DefaultSensorId joins its parts first and cleans the whole afterwards through
 * TopicLevel, so a raw result of ByIdName can go straight in. The functions share no state.
 */
#include "tools/lt_cli/publish/names.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace cli::publish {

namespace fs = std::filesystem;

std::string TopicLevel(const std::string& text) {
    std::string level = text;
    for (char& c : level) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        // Works byte by byte: a two-byte UTF-8 character such as "µ" becomes "__".
        if (!kept) c = '_';
    }
    return level;
}

std::string ByIdName(const std::string& device, const std::string& byIdFolder) {
    const fs::path path(device);
    std::error_code error;
    if (path.parent_path() == fs::path(byIdFolder)) return path.filename().string();
    const fs::path node = fs::canonical(path, error);
    if (!error) {
        // A folder that cannot be opened yields an empty loop, and the device's own file name is
        // used instead.
        for (const fs::directory_entry& entry : fs::directory_iterator(byIdFolder, error)) {
            std::error_code ignored;
            if (fs::canonical(entry.path(), ignored) == node) return entry.path().filename();
        }
    }
    const std::string name = path.filename().string();
    // A path that ends in '/' has no file name, so the device text is returned whole.
    return name.empty() ? device : name;
}

std::string DefaultSensorId(const std::string& series, unsigned modelCode,
                            const std::string& byIdName) {
    return TopicLevel(series + "_" + std::to_string(modelCode) + "_" + byIdName);
}

std::string UtcIsoTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char millis[8];
    // 1500 ms since the epoch gives second 1 above and ".500Z" here.
    std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(ms % 1000));
    return std::string(text) + millis;
}

}  // namespace cli::publish
