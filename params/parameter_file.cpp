/*
 * Saves and loads the parameter blocks as INI files by way of a document in memory. The layout is
 * settled first, since it decides the section names. A load fills and checks the document before
 * GetParameterSections touches the blocks, so a failed load leaves them unchanged.
 */
#include "params/parameter_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "ini/inifile.h"
#include "params/parameter_sections.h"
#include "params/parameter_set.h"

int SaveParameterFile(const std::string& path) {
    ParameterLayout layout;
    if (!FileLayoutByClass(&layout)) return kNoParameterLayout;
    IniDocPtr doc(IniDocCreate());
    if (!doc) return kIniOutOfMemory;
    // A nonzero result ends the save here, so an earlier file is not replaced by an incomplete
    // one.
    if (int result = PutParameterSections(doc.get(), layout)) return result;
    return IniDocSave(doc.get(), path);
}

int LoadParameterDoc(const std::string& path, IniDocPtr* doc, ParameterLayout* layout) {
    if (!FileLayoutByClass(layout)) return kNoParameterLayout;
    doc->reset(IniDocCreate());
    if (!*doc) return kIniOutOfMemory;
    if (int result = IniDocLoad(doc->get(), path, ParameterSectionNames(*layout)); result < 0)
        return result;
    // Sections of another layout were left out while reading, so such a file turns up here without
    // parameters.
    if (!HoldsParameters(doc->get(), *layout)) return kNoParameterSections;
    return 0;
}

int LoadParameterFile(const std::string& path) {
    IniDocPtr doc;
    ParameterLayout layout = ParameterLayout::Standard;
    if (const int result = LoadParameterDoc(path, &doc, &layout); result < 0) return result;
    GetParameterSections(doc.get(), layout);
    return 0;
}

std::string ParameterFileProblem(int result) {
    switch (result) {
        case kNoParameterLayout:
            return "no sensor identified: the layout of the blocks is not known.";
        case kNoParameterSections: {
            ParameterLayout layout = ParameterLayout::Standard;
            FileLayoutByClass(&layout);
            const std::vector<std::string> names = ParameterSectionNames(layout);
            return "holds no parameters of this sensor (no [" + names[0] + "] or [" + names[1] +
                   "] section with its keys).";
        }
        default:
            return IniErrorText(result);
    }
}

bool IsReservedParameterPath(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    const std::string reserved = kSettingsFileNameReserved;
    // The four-iterator form also compares lengths, so LT-Zazir.ini.bak does not match, while
    // lt-zazir.INI does. The unsigned char parameters keep tolower defined for bytes above 127.
    return std::equal(
        name.begin(), name.end(), reserved.begin(), reserved.end(),
        [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}
