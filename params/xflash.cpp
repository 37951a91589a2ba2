// Writing the linearisation table into the sensor's X-FLASH: the clear frame, the write
// frames page by page, the progress bar on the LineGraph.
#include <string>

#include "link/com232.h"
#include "link/exchange.h"
#include "link/identification.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/linearisation.h"
#include "platform/runtime.h"
#include "platform/termination.h"

namespace {

constexpr uint16_t kFillWord = 0x00AA;
constexpr int kDoneColour = 0xA0A0A0;

// Exchanges of the current write that got no reply in time. The table counts as written
// only when every one of them was answered.
int unansweredExchanges = 0;

void PutWord(int offset, uint16_t word) {
    txFrame[offset] = static_cast<uint8_t>(word >> 8);
    txFrame[offset + 1] = static_cast<uint8_t>(word & 0xFF);
}

// Envelope of both X-FLASH frames (they are built without BuildCommandFrame: the write
// frame leaves its last twelve bytes as the previous frame had them).
void PutHeader(uint16_t command, uint16_t argument) {
    txFrame[0] = 0x00;
    txFrame[1] = kCommandSync;
    PutWord(2, command);
    PutWord(4, argument);
}

// Sends the frame built in txFrame.
bool SendAndAwait() {
    const bool replied = ExchangeCommand({.buildFrame = false});
    if (!replied) ++unansweredExchanges;
    return replied;
}

bool IsXFlashPage(uint16_t page) {
    return page >= kXFlashFirstPage &&
           page < kXFlashFirstPage + kLinearisationTableSize / kXFlashPageWords;
}

// The table is erased once the clear frame went out: from there until the last page a
// signal waits for the write to end (each frame is bounded by its time-out).
void WriteXFlashPages() {
    const int lastPage = LastXFlashPage();
    for (int page = kXFlashFirstPage; page <= lastPage; ++page)
        for (int offset = 0; offset <= kXFlashLastOffset; offset += kXFlashFrameWords)
            WriteXFlashFrame(static_cast<uint16_t>(offset), static_cast<uint16_t>(page));
    ReleaseTermination();
}

// The clear frame erases the sensor's table at once: the user says yes first.
bool ConfirmErasingTheTable() {
    return ConfirmPopup("WRITE X-FLASH",
                        "Writing the X-FLASH first erases the linearisation table the sensor "
                        "holds, then writes the table of the file.\nA write that does not "
                        "finish leaves the sensor without a complete table.\n\nWrite it now?") != 0;
}

}  // namespace

int ClearXFlash() {
    PutHeader(CMD_XFLASH_CLEAR, 0);
    for (int offset = 6; offset < kFrameSize; offset += 2) PutWord(offset, kFillWord);
    SetStatus("clearing X-FLASH...");
    const bool replied = SendAndAwait();
    SetStatus(replied ? "X-FLASH-cleared!" : "Timeout-RS-232...");
    return replied ? 1 : 0;
}

int WriteXFlashFrame(uint16_t offset, uint16_t page) {
    PutHeader(CMD_XFLASH_WRITE, offset);
    PutWord(6, page);
    const int first = page * kXFlashPageWords - kXFlashFirstPage * kXFlashPageWords + offset;
    for (int k = 0; k < kXFlashFrameWords; ++k) PutWord(8 + 2 * k, LinearisationTable[first + k]);
    const bool replied = SendAndAwait();

    const uint16_t writtenOffset = replyWords[0];
    const uint16_t writtenPage = replyWords[1];
    if (replied) {
        SetCtrlVal(panelMain, MAIN_MaxIndicator, first);
        if (IsXFlashPage(writtenPage))
            statusText = "X-FLASH-write OK: PAGE" + std::to_string(writtenPage) + " ...";
    } else {
        statusText = "Timeout-RS-232...";
    }
    // replyWords keep an older reply after a time-out: only a reply to this frame, with
    // nothing unanswered before it, completes the table.
    const bool complete = replied && unansweredExchanges == 0 && writtenPage == LastXFlashPage() &&
                          writtenOffset == kXFlashLastOffset;
    if (complete) {
        PlotRectangle(panelMain, MAIN_LineGraph, 1.0, 0.0, sensorInfo.xflashRange, 1.0, kDoneColour,
                      kDoneColour);
        SetStatus("X-FLASH Data successfully written!");
    } else {
        PlotRectangle(panelMain, MAIN_LineGraph, 1.0, 0.0, first, 1.0, VAL_GREEN, VAL_GREEN);
        ShowStatus();
    }
    return replied ? 1 : 0;
}

int WriteXFLASH(int /*panel*/, int /*control*/, int event) {
    if (event != EVENT_COMMIT) return 0;
    if (LoadLinearisationFile() == 0 && ConfirmErasingTheTable()) {
        unansweredExchanges = 0;
        HoldTermination("Finishing the X-FLASH write before ending; a second signal abandons it.",
                        "X-FLASH write abandoned: the sensor's linearisation table is incomplete.");
        ClearXFlash();  // the write goes on without the sensor's answer
        SetAxisScalingMode(panelMain, MAIN_LineGraph, VAL_BOTTOM_XAXIS, VAL_MANUAL, 1.0,
                           positionRange);
        DeleteGraphPlot(panelMain, MAIN_LineGraph, -1, VAL_IMMEDIATE_DRAW);
        WriteXFlashPages();
        if (unansweredExchanges > 0) SetStatus("Timeout-RS-232... X-FLASH not written completely!");
    }
    SetCtrlAttribute(panelCalib, CALIB_WriteXFLASH, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panelCalib, CALIB_NUMumSlope, ATTR_DIMMED, 1);
    return 0;
}

int ReadXFLASH(int /*panel*/, int /*control*/, int event) {
    if (event != EVENT_COMMIT) return 0;
    SetAxisScalingMode(panelMain, MAIN_LineGraph, VAL_BOTTOM_XAXIS, VAL_MANUAL, 1.0,
                       sensorInfo.xflashRange);
    DeleteGraphPlot(panelMain, MAIN_LineGraph, -1, VAL_IMMEDIATE_DRAW);
    return 0;
}
