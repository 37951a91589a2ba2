// Control ids of the panels: the resource's include file registers, per panel resource
// id, the id of every control and the objectName of its widget.
#pragma once

#include <string>
#include <utility>
#include <vector>

void RegisterControlIds(int resourceId, const std::vector<std::pair<int, std::string>>& ids);
// objectName of control `control` on a panel of resource `resourceId`, or "".
std::string ControlName(int resourceId, int control);
// Control id of objectName `name`, or -1.
int ControlId(int resourceId, const std::string& name);
// Every (id, objectName) pair registered for `resourceId`, by id.
std::vector<std::pair<int, std::string>> ControlIds(int resourceId);
