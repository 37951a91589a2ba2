// Texts longer than their control, such as paths.
#pragma once

#include <string>

// Shows `text` on one line of a text control, shortened in the middle ("/home/...
// /RECORD.DAT") when the control is too narrow, with the whole text as its tooltip.
int SetCtrlElidedText(int panel, int control, const std::string& text);
