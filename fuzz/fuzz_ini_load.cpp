// Fuzzes loading: any bytes, through memory and through a file, must give the same
// document; every item it holds must be found again, and gets must stay in their buffers.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "ini/ini_doc.h"
#include "ini/inifile.h"

namespace {

constexpr size_t kCheckedItems = 256;  // keeps each run quick on huge inputs
constexpr size_t kGetBufferSize = 99;

// Aborting makes the fuzzer keep the input as a crash. Unlike assert, this check also works in
// builds with NDEBUG.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The process id keeps fuzzers running side by side off each other's file. The path is built once
// and reused for each input.
const std::string& ScratchPath() {
    static const std::string path =
        (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
        "/lt-fuzz-ini-" + std::to_string(getpid()) + ".ini";
    return path;
}

bool HasLineBreak(std::string_view text) {
    // The length is given because a view made from the bare literal would end before the NUL,
    // which would then not be looked for.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void CheckNames(const IniDoc& doc) {
    for (const IniSection& section : doc.sections) {
        Require(!section.name.empty() && section.name.size() <= kIniMaxNameLength, "name length");
        Require(!HasLineBreak(section.name), "name holds a line break");
        for (const IniItem& item : section.items) {
            Require(!item.tag.empty() && item.tag.size() <= kIniMaxNameLength, "tag length");
            Require(!HasLineBreak(item.tag) && !HasLineBreak(item.value), "item line break");
        }
    }
}

void CheckGets(const IniDoc& doc) {
    size_t checked = 0;
    for (const IniSection& section : doc.sections) {
        // A later section of the same name is hidden behind the first.
        if (lt::ini::FindSection(doc, section.name) != &section) continue;
        for (const IniItem& item : section.items) {
            // The count runs across sections, so reaching the limit ends the whole check and not
            // just this section.
            if (++checked > kCheckedItems) return;
            char buffer[kGetBufferSize + 1];
            // The buffer has one byte more than the get is told of. This mark in the last place
            // shows a write even one byte too far.
            buffer[kGetBufferSize] = '#';
            int found = IniDocGetString(&doc, section.name, item.tag, buffer, kGetBufferSize);
            Require(found == 1, "item not found again");
            // Looks only at the 99 bytes the get may use, so a longer value must have been cut to
            // leave room for its terminator.
            Require(std::memchr(buffer, '\0', kGetBufferSize) != nullptr, "unterminated");
            Require(buffer[kGetBufferSize] == '#', "written past the buffer");
            int32_t value = 0;
            int result = IniDocGetInt(&doc, section.name, item.tag, &value);
            // The value can be any text, so only the result code is checked and not the number.
            Require(result == 1 || result == 0 || result == kIniInvalidInteger, "int result");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    IniDocPtr fromBytes(IniDocCreate());
    Require(IniDocLoadBytes(fromBytes.get(), bytes) == 0, "load from bytes failed");

    const std::string& path = ScratchPath();
    // If the scratch file cannot be opened, only the comparison is skipped; the checks on the
    // document loaded from memory still run.
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        IniDocPtr fromFile(IniDocCreate());
        Require(IniDocLoad(fromFile.get(), path) == 0, "load from file failed");
        Require(lt::ini::FormatIniDoc(*fromFile) == lt::ini::FormatIniDoc(*fromBytes),
                "file and bytes differ");
        std::remove(path.c_str());
    }

    CheckNames(*fromBytes);
    CheckGets(*fromBytes);
    return 0;
}
