// The status line: what the program last did, on the main panel and, for the connection,
// in the Connect popup's status box.
#pragma once

#include <string>

// The text the status line shows (at most 72 characters are shown).
extern std::string statusText;

// Shows statusText on the main panel's status line, and also on the Connect popup's
// status box when `alsoPopup` is set.
void ShowStatus(bool alsoPopup = false);
void SetStatus(const std::string& text, bool alsoPopup = false);
