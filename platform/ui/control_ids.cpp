// The per-resource tables of control ids and widget names.
#include "platform/control_ids.h"

#include <map>

namespace {

// RegisterControlIds writes both maps for each pair. A repeated id or name overwrites the entry
// under that key alone.
struct IdTable {
    std::map<int, std::string> names;
    std::map<std::string, int> ids;
};

// Built at the first call, so registrations made during static initialisation in other files find
// the map ready.
std::map<int, IdTable>& Tables() {
    static std::map<int, IdTable> tables;
    return tables;
}

}  // namespace

void RegisterControlIds(int resourceId, const std::vector<std::pair<int, std::string>>& ids) {
    IdTable& table = Tables()[resourceId];
    for (const auto& [id, name] : ids) {
        table.names[id] = name;
        table.ids[name] = id;
    }
}

// Uses find rather than operator[], so asking about an unknown resource adds no empty table; the
// answer is then an empty string.
std::string ControlName(int resourceId, int control) {
    const auto t = Tables().find(resourceId);
    if (t == Tables().end()) return {};
    const auto n = t->second.names.find(control);
    return n == t->second.names.end() ? std::string() : n->second;
}

// An unknown resource and an unknown name both give -1.
int ControlId(int resourceId, const std::string& name) {
    const auto t = Tables().find(resourceId);
    if (t == Tables().end()) return -1;
    const auto i = t->second.ids.find(name);
    return i == t->second.ids.end() ? -1 : i->second;
}

// Pairs come out in ascending id order, as the map holds them, not in registration order.
std::vector<std::pair<int, std::string>> ControlIds(int resourceId) {
    std::vector<std::pair<int, std::string>> out;
    const auto t = Tables().find(resourceId);
    if (t == Tables().end()) return out;
    for (const auto& entry : t->second.names) out.push_back(entry);
    return out;
}
