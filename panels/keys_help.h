// The help on the keys (F1): every key and mouse action of the window in one list.
#pragma once

// The list as the popup shows it.
extern const char* const kKeysHelpText;
// Shows the list in a message popup; returns 1.
int ShowKeysHelp();
