// The document model behind IniDoc; used by the store's own files, its tests and fuzzers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct IniItem {
    std::string tag;
    std::string value;  // escaped form, as written between the quotes
    bool quoted = false;
};

struct IniSection {
    std::string name;
    std::vector<IniItem> items;
};

struct IniDoc {
    std::vector<IniSection> sections;
};

namespace lt::ini {

// First section / item whose name matches, or nullptr.
const IniSection* FindSection(const IniDoc& doc, std::string_view name);
const IniItem* FindItem(const IniDoc& doc, std::string_view section, std::string_view tag);

// The document in the file format, byte for byte.
std::string FormatIniDoc(const IniDoc& doc);

}  // namespace lt::ini
