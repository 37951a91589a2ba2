// Control ids and callbacks by name: the tables the logic fills at start-up.
#include <map>

#include "platform/control_ids.h"
#include "platform/headless/headless.h"
#include "platform/ui.h"

namespace {

// Keeps two lookup tables, control names by resource and id, and callbacks by name. Both are
// function-local statics, built on first use, so registering works even from another file's static
// initializer. Registering an id or a name again replaces its former entry.
std::map<int, std::map<int, std::string>>& IdTables() {
    static std::map<int, std::map<int, std::string>> tables;
    return tables;
}

std::map<std::string, CtrlCallbackPtr>& Callbacks() {
    static std::map<std::string, CtrlCallbackPtr> callbacks;
    return callbacks;
}

}  // namespace

void RegisterControlIds(int resourceId, const std::vector<std::pair<int, std::string>>& ids) {
    for (const auto& [id, name] : ids) IdTables()[resourceId][id] = name;
}

std::string ControlName(int resourceId, int control) {
    // Indexing adds an empty table for an unknown resource, so the reference is valid and the
    // search below just finds nothing.
    const auto& names = IdTables()[resourceId];
    const auto it = names.find(control);
    return it == names.end() ? std::string() : it->second;
}

int ControlId(int resourceId, const std::string& name) {
    // Ids are walked in ascending order, so a name registered twice gives its lowest id.
    for (const auto& [id, n] : IdTables()[resourceId])
        if (n == name) return id;
    return -1;
}

std::vector<std::pair<int, std::string>> ControlIds(int resourceId) {
    const auto& names = IdTables()[resourceId];
    return {names.begin(), names.end()};
}

void RegisterCallback(const std::string& name, CtrlCallbackPtr fn) {
    Callbacks()[name] = fn;
}

CtrlCallbackPtr FindCallback(const std::string& name) {
    const auto it = Callbacks().find(name);
    return it == Callbacks().end() ? nullptr : it->second;
}

namespace lt::headless {

CallbackFn CallbackNamed(const std::string& name) {
    return FindCallback(name);
}

}  // namespace lt::headless
