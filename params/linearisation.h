// The linearisation table written into the sensor's external flash (X-FLASH): loading
// it from a text file and writing it page by page. A service function, opened by the
// recorder's service entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kLinearisationTableSize = 2048;
inline constexpr int kXFlashFirstPage = 2;
inline constexpr int kXFlashPageWords = 256;
inline constexpr int kXFlashFrameWords = 8;
inline constexpr int kXFlashLastOffset = kXFlashPageWords - kXFlashFrameWords;  // 248
// File values are stored in offset binary: file value 0 is this table word.
inline constexpr uint16_t kLinearisationZero = 32767;

extern uint16_t LinearisationTable[kLinearisationTableSize];

void ClearLinearisationTable();

// Table length and last page of the connected model: 1024 words (pages 2 to 5) for
// model 400, else 2048 words (pages 2 to 9).
int LinearisationTableLength();
int LastXFlashPage();

// Why a linearisation file's values cannot be loaded into a table of `length` words;
// "" when they can. `count` is what FileToArray returned (read at most length + 1).
std::string LinearisationFileProblem(int count, const std::vector<double>& values, int length);

// File dialog and load. 0 when the table was loaded; non-zero (nothing changed, nothing
// to send) when the dialog was cancelled or the file was refused.
int LoadLinearisationFile();
// Clears the X-FLASH; 1 when the sensor replied in time, else 0.
int ClearXFlash();
// Sends the eight table words at `offset` of `page` and shows the progress; 1 when the
// sensor replied in time, else 0.
int WriteXFlashFrame(uint16_t offset, uint16_t page);

// Calib panel callbacks.
int WriteXFLASH(int panel, int control, int event);
int ReadXFLASH(int panel, int control, int event);
