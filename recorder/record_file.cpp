// Writing the record file: the header at the start of a recording, a row per sample.
#include "display/gui.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"
#include "recorder/record_format.h"
#include "recorder/recorder.h"

namespace {

ClockTextSource dateSource = nullptr;
ClockTextSource timeSource = nullptr;

// Header lines 3 and 4 hold what the user set, except in mode 1 (external trigger),
// where the sensor decides the timing.
void ReadSamplingSettings(int mode, RecordHeader* header) {
    if (mode == 1) {
        header->timeIncrement = 0.0;
        header->sampleCount = static_cast<uint16_t>(kMaxRecordSamples);
        return;
    }
    unsigned short count = 0;
    GetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, &header->timeIncrement);
    GetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, &count);
    header->sampleCount = count;
}

}  // namespace

void SetRecorderClockTexts(ClockTextSource date, ClockTextSource time) {
    dateSource = date;
    timeSource = time;
}

std::string RecorderDateText() {
    return dateSource ? dateSource() : DateStr();
}

std::string RecorderTimeText() {
    return timeSource ? timeSource() : TimeStr();
}

int WriteRecordHeader(int mode) {
    RecordHeader header;
    header.date = RecorderDateText();
    header.time = RecorderTimeText();
    header.rs232Mode = mode;
    ReadSamplingSettings(mode, &header);
    const Para1Block& para1 = sensorClass == kClSensorClass ? parameterSet.cl1 : parameterSet.std1;
    header.umOffset = para1.umOffset;
    header.umSlope = static_cast<float>(para1.umSlope) / 1024.0f;
    return AppendToFile(recordFilePath, RecordHeaderText(header));
}

int AppendRecordRow() {
    return AppendToFile(recordFilePath, RecordRowText(measValue, leftEdge, rightEdge, edgeCount,
                                                      static_cast<int32_t>(calibratedValue)));
}
