#include "params/parameter_file.h"

#include "ini/inifile.h"
#include "params/parameter_sections.h"
#include "params/parameter_set.h"

int SaveParameterFile(const std::string& path) {
    IniDocPtr doc(IniDocCreate());
    if (!doc) return kIniOutOfMemory;
    ParameterLayout layout;
    if (FileLayoutByClass(&layout)) {
        if (int result = PutParameterSections(doc.get(), layout)) return result;
    }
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
