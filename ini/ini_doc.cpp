// Creating, disposing, putting and getting.
#include <algorithm>
#include <new>
#include <string>

#include "ini/ini_doc.h"
#include "ini/ini_text.h"
#include "ini/inifile.h"

namespace lt::ini {

// Loading adds a section for each usable header, even a repeated one, so a name can occur twice;
// lookups see the first. The pointer leads into the document's vector and goes stale when sections
// change.
const IniSection* FindSection(const IniDoc& doc, std::string_view name) {
    for (const IniSection& section : doc.sections) {
        if (NamesMatch(section.name, name)) return &section;
    }
    return nullptr;
}

// Searches only the first matching section: a tag that stands only in a later section of the same
// name is not found.
const IniItem* FindItem(const IniDoc& doc, std::string_view section, std::string_view tag) {
    const IniSection* found = FindSection(doc, section);
    if (!found) return nullptr;
    for (const IniItem& item : found->items) {
        if (NamesMatch(item.tag, tag)) return &item;
    }
    return nullptr;
}

}  // namespace lt::ini

namespace {

using lt::ini::NamesMatch;
using lt::ini::Trim;

int PutItem(IniDoc* doc, std::string_view sectionName, std::string_view tag, std::string value,
            bool quoted) {
    if (!doc) return kIniNoDocument;
    try {
        auto section =
            std::find_if(doc->sections.begin(), doc->sections.end(),
                         [&](const IniSection& s) { return NamesMatch(s.name, sectionName); });
        if (section == doc->sections.end()) {
            doc->sections.push_back(IniSection{std::string(Trim(sectionName)), {}});
            // push_back may move the vector's storage, so the iterator is taken anew.
            section = doc->sections.end() - 1;
        }
        // Built before the item list is touched, so running out of memory here leaves the
        // section's items as they were.
        IniItem item{std::string(Trim(tag)), std::move(value), quoted};
        auto& items = section->items;
        auto matches = [&](const IniItem& i) { return NamesMatch(i.tag, tag); };
        auto first = std::find_if(items.begin(), items.end(), matches);
        if (first == items.end()) {
            items.push_back(std::move(item));
        } else {
            // The new item takes the place of the first old one; the others go.
            *first = std::move(item);
            // Starts after `first`, which now matches too. Putting "a" into the tags a, b, A
            // leaves a, b.
            items.erase(std::remove_if(first + 1, items.end(), matches), items.end());
        }
    } catch (const std::bad_alloc&) {
        return kIniOutOfMemory;
    }
    return 0;
}

}  // namespace

IniDoc* IniDocCreate() {
    return new (std::nothrow) IniDoc();
}

void IniDocDispose(IniDoc* doc) {
    delete doc;
}

int IniDocPutInt(IniDoc* doc, std::string_view section, std::string_view tag, int32_t value) {
    if (!doc) return kIniNoDocument;
    try {
        // The text is made before PutItem enters its own try block, so this function needs a
        // handler of its own.
        return PutItem(doc, section, tag, std::to_string(value), false);
    } catch (const std::bad_alloc&) {
        return kIniOutOfMemory;
    }
}

int IniDocPutString(IniDoc* doc, std::string_view section, std::string_view tag,
                    std::string_view text) {
    if (!doc) return kIniNoDocument;
    try {
        return PutItem(doc, section, tag, lt::ini::EscapeValue(text), true);
    } catch (const std::bad_alloc&) {
        return kIniOutOfMemory;
    }
}

int IniDocPutString(IniDoc* doc, std::string_view section, std::string_view tag, const char* text) {
    // A string_view may not be built from a null pointer, so a null text is stored as an empty
    // one.
    return IniDocPutString(doc, section, tag, std::string_view(text ? text : ""));
}

int IniDocGetInt(const IniDoc* doc, std::string_view section, std::string_view tag,
                 int32_t* value) {
    if (!doc) return kIniNoDocument;
    const IniItem* item = lt::ini::FindItem(*doc, section, tag);
    if (!item) return 0;
    // Gives 1 with *value set, 0 for a blank value and a negative code for a bad number; *value
    // keeps its old content unless the result is 1.
    return lt::ini::ParseIniInt(item->value, value);
}

int IniDocGetString(const IniDoc* doc, std::string_view section, std::string_view tag, char* buffer,
                    size_t size) {
    if (!doc) return kIniNoDocument;
    bool canWrite = buffer && size > 0;
    // Cleared before the lookup, so a missing tag leaves an empty string rather than old content.
    if (canWrite) buffer[0] = '\0';
    const IniItem* item = lt::ini::FindItem(*doc, section, tag);
    if (!item) return 0;
    if (!canWrite) return 1;
    try {
        std::string text = lt::ini::UnescapeValue(item->value);
        // One byte is kept for the terminator: with size 4, "hello" gives "hel", and the result is
        // still 1.
        size_t length = lt::ini::CharBoundaryAtMost(text, size - 1);
        text.copy(buffer, length);
        buffer[length] = '\0';
    } catch (const std::bad_alloc&) {
        return kIniOutOfMemory;
    }
    return 1;
}
