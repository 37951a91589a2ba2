// The start values of the controls, read from the panels' Designer files with a plain
// scan (each widget's own properties come before its first child widget).
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/headless/headless.h"

namespace lt::headless {

namespace {

// The loaded panels by resource id, built on first use and shared by the loaders and
// FindPanelInfo.
std::map<int, PanelInfo>& Infos() {
    static std::map<int, PanelInfo> infos;
    return infos;
}

// The text between the first open and the next close after it, or empty when either is missing.
// With "<number>5</number>" the opening tag takes 8 characters and the closing one is found at 9,
// which leaves "5".
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const size_t a = text.find(open);
    if (a == std::string::npos) return "";
    const size_t b = text.find(close, a + open.size());
    return b == std::string::npos ? "" : text.substr(a + open.size(), b - a - open.size());
}

std::string Attribute(const std::string& tag, const std::string& name) {
    return Between(tag, name + "=\"", "\"");
}

// The value of a property element, whatever its type element.
std::string PropertyValue(const std::string& body) {
    for (const char* type : {"string", "number", "double", "bool", "enum"}) {
        // The types are tried in the order of the list, not in the order they stand in the body.
        const std::string open = std::string("<") + type + ">";
        if (body.find(open) != std::string::npos)
            return Between(body, open, std::string("</") + type + ">");
    }
    // Reached by compound values such as a geometry's rect; ApplyProperty ignores names it does
    // not know, so the empty value does no harm there.
    return "";
}

// "1,2,5" gives three values and an empty text none. Each item must start with a number, since
// std::stoi throws otherwise.
std::vector<int> ParseList(const std::string& text) {
    std::vector<int> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) values.push_back(std::stoi(item));
    return values;
}

void ApplyProperty(WidgetInfo& w, const std::string& name, const std::string& value) {
    // Names not listed here are skipped and the field keeps its default. "checked" and "value"
    // share one field, so a check box starts at 1 or 0.
    if (name == "callback")
        w.callback = value;
    else if (name == "enabled")
        w.enabled = value != "false";
    else if (name == "visible")
        w.visible = value != "false";
    else if (name == "checkable")
        w.checkable = value == "true";
    else if (name == "checked")
        w.value = value == "true" ? 1.0 : 0.0;
    else if (name == "minimum") {
        // Either limit alone sets hasRange; the one not given stays 0, so a lone maximum of 100
        // means 0 to 100.
        w.minimum = std::stod(value);
        w.hasRange = true;
    } else if (name == "maximum") {
        w.maximum = std::stod(value);
        w.hasRange = true;
    } else if (name == "decimals")
        w.decimals = std::stoi(value);
    else if (name == "precision")
        w.precision = std::stoi(value);
    else if (name == "value")
        w.value = std::stod(value);
    else if (name == "text" || name == "plainText")
        w.text = value;
    else if (name == "itemValues")
        w.itemValues = ParseList(value);
    else if (name == "currentIndex")
        w.currentIndex = std::stoi(value);
}

// A list item's property (a ring's label): right after an <item> of its own, unlike the
// items of a layout, which hold widgets.
bool InItem(const std::string& text, size_t property) {
    // Steps back over the indentation to the end of whatever precedes the property. The size check
    // below keeps the subtraction from wrapping near the start of the text.
    size_t before = property;
    while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1]))) --before;
    constexpr std::string_view kItem = "<item>";
    return before >= kItem.size() && text.compare(before - kItem.size(), kItem.size(), kItem) == 0;
}

// One forward pass over the tags in document order, without a tree. The first widget is the panel
// itself: its resourceId and callback go to the PanelInfo, and the widgets after it form the list.
PanelInfo ReadPanel(const std::string& text) {
    PanelInfo panel;
    std::vector<WidgetInfo> widgets;
    size_t pos = 0;
    WidgetInfo* current = nullptr;
    for (;;) {
        const size_t widget = text.find("<widget ", pos);
        const size_t property = text.find("<property ", pos);
        const size_t closing = text.find("</widget>", pos);
        // The nearest of the three tags is handled next. A tag not found is npos, the largest
        // size_t, so it loses to any real position, and the minimum is npos only when none is
        // left.
        const size_t next = std::min({widget, property, closing});
        if (next == std::string::npos) break;
        const size_t tagEnd = text.find('>', next);
        if (tagEnd == std::string::npos) break;
        const std::string tag = text.substr(next, tagEnd - next);
        if (next == widget) {
            WidgetInfo w;
            w.name = Attribute(tag, "name");
            w.className = Attribute(tag, "class");
            widgets.push_back(std::move(w));
            // Taken anew after each push_back, which may move the vector's elements and leave the
            // earlier pointer dangling.
            current = &widgets.back();
            pos = tagEnd;
        } else if (next == closing) {
            current = nullptr;  // properties after a child belong to no widget of ours
            pos = tagEnd;
        } else {
            const size_t end = text.find("</property>", tagEnd);
            // A property cut off at the end of the text stops the scan; the widgets read so far
            // are kept.
            if (end == std::string::npos) break;
            const std::string name = Attribute(tag, "name");
            const std::string value = PropertyValue(text.substr(tagEnd + 1, end - tagEnd - 1));
            if (current && InItem(text, next))
                current->itemLabels.push_back(value);
            else if (current == &widgets.front() && name == "resourceId")
                panel.resourceId = std::stoi(value);
            else if (current == &widgets.front() && name == "callback")
                panel.panelCallback = value;
            else if (current)
                ApplyProperty(*current, name, value);
            // Continues behind the whole property, so nothing inside its value is taken for a tag.
            pos = end;
        }
    }
    // Drops the panel's own entry, which was needed during the scan only to recognise its
    // properties.
    if (!widgets.empty()) widgets.erase(widgets.begin());
    panel.widgets = std::move(widgets);
    return panel;
}

}  // namespace

bool LoadPanelInfoFromTexts(const std::vector<std::string>& texts) {
    // Each load replaces the previous one, even when it finds nothing, and so ends the life of
    // pointers given out by FindPanelInfo.
    Infos().clear();
    for (const std::string& text : texts) {
        PanelInfo panel = ReadPanel(text);
        // Texts without a positive resource id are left out; of two with the same id the later one
        // stays.
        if (panel.resourceId > 0) Infos()[panel.resourceId] = std::move(panel);
    }
    return !Infos().empty();
}

bool LoadPanelInfo(const std::string& dir) {
    std::vector<std::string> texts;
    std::error_code ec;
    // With the error code a directory that cannot be opened gives an empty loop instead of an
    // exception, and the load then returns false.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".ui") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return LoadPanelInfoFromTexts(texts);
}

// The pointer leads into the map itself and stays good until the next load; an unknown id gives
// null.
const PanelInfo* FindPanelInfo(int resourceId) {
    const auto it = Infos().find(resourceId);
    return it == Infos().end() ? nullptr : &it->second;
}

}  // namespace lt::headless
