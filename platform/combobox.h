// Editable combo box with a history list (the Connect popup's IP-address field).
#pragma once

#include <string>
#include <vector>

// Makes the text control an editable combo box; returns 0 or negative.
int NewComboBox(int panel, int control);
int DiscardComboBox(int panel, int control);
// Appends an item (ignored when the text is already in the list).
int ComboBoxAddItem(int panel, int control, const std::string& text);
// Puts the text at the top of the list (moving it there when present).
int ComboBoxPushFront(int panel, int control, const std::string& text, int maxItems);
std::vector<std::string> ComboBoxItems(int panel, int control);
// Replaces the list with `items` as they are (repeated and empty entries kept), keeping
// the text.
int ComboBoxSetItems(int panel, int control, const std::vector<std::string>& items);
int ComboBoxClear(int panel, int control);
