// Popups. The Qt backend shows dialogs; tests script the answers (platform/testing.h).
#pragma once

#include <string>
#include <vector>

// File popup buttons: LOAD picks an existing file; SAVE and SELECT take new names too.
enum { VAL_LOAD_BUTTON = 0, VAL_SAVE_BUTTON = 1, VAL_OK_BUTTON = 2, VAL_SELECT_BUTTON = 3 };
enum { VAL_NO_FILE_SELECTED = 0, VAL_EXISTING_FILE_SELECTED = 1, VAL_NEW_FILE_SELECTED = 2 };

int MessagePopup(const std::string& title, const std::string& message);
// Non-zero: yes.
int ConfirmPopup(const std::string& title, const std::string& message);
// A question with two or three answers, one button each, in order: the number of the
// button chosen (1 for the first), Escape or the close button choosing `escapeButton`; 0
// when nobody is there to answer (the program ends on a signal), without showing it.
int GenericMessagePopup(const std::string& title, const std::string& message,
                        const std::vector<std::string>& buttons, int escapeButton);
// 0 nothing chosen, 1 an existing file, 2 a new file; the full path in *path. A filter of
// one pattern ("*.dat") restricts the dialog to that extension and adds it to a name
// typed without one. `hiddenNames` are file names the dialog never lists (any case).
int FileSelectPopup(const std::string& defaultDir, const std::string& defaultName,
                    const std::string& filter, const std::string& title, int buttonMode,
                    std::string* path);
int FileSelectPopup(const std::string& defaultDir, const std::string& defaultName,
                    const std::string& filter, const std::string& title, int buttonMode,
                    const std::vector<std::string>& hiddenNames, std::string* path);
