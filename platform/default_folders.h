// Where files the user makes go unless the user picks another place.
#pragma once

#include <string>

// The program's directory when a file can be made there; otherwise (a write-protected
// installation) the user's documents folder, or the home directory when there is none.
std::string DefaultDataDir();
