#include "params/parameter_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "ini/inifile.h"
#include "params/parameter_sections.h"
#include "params/parameter_set.h"

int SaveParameterFile(const std::string& path) {
    ParameterLayout layout;
    if (!FileLayoutByClass(&layout)) return kNoParameterLayout;
    IniDocPtr doc(IniDocCreate());
    if (!doc) return kIniOutOfMemory;
    if (int result = PutParameterSections(doc.get(), layout)) return result;
    return IniDocSave(doc.get(), path);
}

int LoadParameterFile(const std::string& path) {
    IniDocPtr doc(IniDocCreate());
    if (!doc) return kIniOutOfMemory;
    int result = IniDocLoad(doc.get(), path);
    ParameterLayout layout;
    if (FileLayoutByClass(&layout)) GetParameterSections(doc.get(), layout);
    return result;
}

bool IsReservedParameterPath(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    const std::string reserved = kSettingsFileNameReserved;
    return std::equal(
        name.begin(), name.end(), reserved.begin(), reserved.end(),
        [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}
