// Fuzzes the way back: a string and an integer put under fuzzed names, written and loaded
// again, must be got back exactly whenever the names can stand in a file line.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ini/ini_doc.h"
#include "ini/ini_text.h"
#include "ini/inifile.h"

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool CarryableSection(std::string_view name) {
    name = lt::ini::Trim(name);
    return !name.empty() && name.size() <= kIniMaxNameLength && !HasLineBreak(name);
}

// Tags that a line can carry unchanged: no "=", no comment or header start, and no
// continuation mark of their own; short enough for the continuation suffix.
bool CarryableTag(std::string_view tag) {
    tag = lt::ini::Trim(tag);
    return !tag.empty() && tag.size() + 1 <= 246 && !HasLineBreak(tag) &&
           tag.find('=') == std::string_view::npos && tag[0] != '[' && tag[0] != ';' &&
           tag.find(" Line") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(300);
    const std::string tag = input.ConsumeRandomLengthString(300);
    const int32_t number = input.ConsumeIntegral<int32_t>();
    const std::string value = input.ConsumeRemainingBytesAsString();
    const std::string numberTag = tag + "#";

    IniDocPtr doc(IniDocCreate());
    Require(IniDocPutString(doc.get(), section, tag, value) == 0, "put string");
    Require(IniDocPutInt(doc.get(), section, numberTag, number) == 0, "put int");
    const std::string text = lt::ini::FormatIniDoc(*doc);

    IniDocPtr back(IniDocCreate());
    Require(IniDocLoadBytes(back.get(), text) == 0, "load");
    if (!CarryableSection(section) || !CarryableTag(tag) || !CarryableTag(numberTag)) return 0;

    std::vector<char> buffer(value.size() + 1, '#');
    Require(IniDocGetString(back.get(), section, tag, buffer.data(), buffer.size()) == 1,
            "string not found");
    Require(std::strncmp(buffer.data(), value.c_str(), buffer.size()) == 0, "string changed");

    char small[99];
    Require(IniDocGetString(back.get(), section, tag, small, sizeof small) == 1, "not found");
    Require(std::strncmp(small, value.c_str(), sizeof small - 1) == 0, "prefix changed");

    int32_t got = 0;
    Require(IniDocGetInt(back.get(), section, numberTag, &got) == 1 && got == number,
            "integer changed");
    return 0;
}
