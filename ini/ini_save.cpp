// Saving: the whole text goes to a temporary file beside the target, is forced to the
// disk and then renamed over the target in one step, so the target is always either the
// old file or the new one, never half written or missing.
#include <new>

#include "ini/ini_doc.h"
#include "ini/ini_save_steps.h"
#include "ini/inifile.h"

int IniDocSave(const IniDoc* doc, const std::string& path) {
    if (!doc) return kIniNoDocument;
    try {
        std::string text = lt::ini::FormatIniDoc(*doc);
        const std::string target = lt::ini::SaveTarget(path);
        if (int result = lt::ini::ProbeTarget(target)) return result;
        lt::ini::TempFile temp;
        if (int result = temp.Create(target)) return result;
        if (int result = temp.Write(text)) return result;
        lt::ini::KeepPermissions(target, temp.path());
        return temp.Replace(target);
    } catch (const std::bad_alloc&) {
        return kIniOutOfMemory;
    }
}
