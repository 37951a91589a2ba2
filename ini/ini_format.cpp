// The file format as written: "[name]" lines, "tag = value" lines, an empty line after
// each section, CR LF everywhere, long values over numbered continuation lines.
#include <cstdio>

#include "ini/ini_doc.h"
#include "ini/ini_text.h"
#include "ini/inifile.h"

namespace lt::ini {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Room for " Line" and four digits within the longest tag.
constexpr size_t kMaxContinuationTagLength = 246;

std::string_view CutTo(std::string_view text, size_t limit) {
    return text.substr(0, CharBoundaryAtMost(text, limit));
}

void AppendItemLine(std::string& out, std::string_view tag, std::string_view value, bool quoted) {
    out += tag;
    out += " = ";
    if (quoted) out += '"';
    out += value;
    if (quoted) out += '"';
    out += kLineEnd;
}

void AppendItem(std::string& out, const IniItem& item) {
    std::string_view value = item.value;
    if (value.size() <= kIniValueLineLength) {
        AppendItemLine(out, CutTo(item.tag, kIniMaxNameLength), value, item.quoted);
        return;
    }
    std::string_view base = CutTo(item.tag, kMaxContinuationTagLength);
    int number = 1;
    while (!value.empty()) {
        size_t length = CharBoundaryAtMost(value, kIniValueLineLength);
        if (length == 0) length = CharLength(value, 0);
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, " Line%04d", number++);
        std::string tag(base);
        tag += suffix;
        AppendItemLine(out, tag, value.substr(0, length), item.quoted);
        value.remove_prefix(length);
    }
}

}  // namespace

std::string FormatIniDoc(const IniDoc& doc) {
    std::string out;
    for (const IniSection& section : doc.sections) {
        out += '[';
        out += section.name;
        out += ']';
        out += kLineEnd;
        for (const IniItem& item : section.items) AppendItem(out, item);
        out += kLineEnd;
    }
    return out;
}

}  // namespace lt::ini
