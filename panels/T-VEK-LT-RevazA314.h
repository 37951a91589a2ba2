// Include file of the panel resource "T-VEK-LT-RevazA314.uir": panel resource ids,
// control ids and the panel handles of the running program.
//
// Every control is listed once, in the X-macro of its panel, as X(PANEL, Name, Kind):
//   PANEL  the panel prefix (MAIN, PARA1, PARA2, RECORDER, CALIB, STATS, CONNECT, REPLAY)
//   Name   the control's name = the widget's objectName in the .ui file
//   Kind   the widget kind the runtime expects, by its Qt class in the .ui file:
//            Button QPushButton          Toggle  QPushButton, checkable
//            Switch QCheckBox            Radio   QRadioButton, not auto-exclusive
//            Ring   QComboBox, not editable, item values in property "itemValues"
//            Numeric QSpinBox / QDoubleSpinBox
//            Indicator NumericDisplay (numbers) or read-only QLineEdit (text)
//            Slider QSlider              Text    QLineEdit
//            TextBox read-only QPlainTextEdit, or a plain-text QLabel for a box that
//                   only shows a text (the help boxes)
//            Combo  editable QComboBox
//            Graph, StripChart  GraphControl ("graphKind" xy / strip)
//            Picture, Label QLabel       Progress QProgressBar
// The control id constant is PANEL_Name (MAIN_BTNRun). Ids count from 2 per panel.
// Decorations (captions, group frames, the slider readouts) have no id.
#pragma once

// Panel resource ids.
enum {
    CALIB = 1,
    CONNECT = 2,
    MAIN = 3,
    PARA1 = 4,
    PARA2 = 5,
    RECORDER = 6,
    STATS = 7,
    REPLAY = 8
};

inline constexpr const char* kPanelResourceFile = "T-VEK-LT-RevazA314.uir";

#define LT_MAIN_CONTROLS(X)                 \
    X(MAIN, Banner, Label)                  \
    X(MAIN, LogoPicture, Picture)           \
    X(MAIN, TOGGBTN_Para1, Toggle)          \
    X(MAIN, TOGGBTN_Para2, Toggle)          \
    X(MAIN, TOGGBTN_Recorder, Toggle)       \
    X(MAIN, TOGGBTN_Calib, Toggle)          \
    X(MAIN, TOGGBTN_Stats, Toggle)          \
    X(MAIN, BTNRun, Button)                 \
    X(MAIN, BTNStop, Button)                \
    X(MAIN, BTNVideo, Button)               \
    X(MAIN, BTNData, Button)                \
    X(MAIN, ZoomToggle, Toggle)             \
    X(MAIN, DROProllSpan, Ring)             \
    X(MAIN, ValueIndicator, Indicator)      \
    X(MAIN, ValueMmIndicator, Indicator)    \
    X(MAIN, LeftEdgeIndicator, Indicator)   \
    X(MAIN, RightEdgeIndicator, Indicator)  \
    X(MAIN, AnalogIndicator, Indicator)     \
    X(MAIN, MaxIndicator, Indicator)        \
    X(MAIN, MinIndicator, Indicator)        \
    X(MAIN, TolUpMmIndicator, Indicator)    \
    X(MAIN, TolLoMmIndicator, Indicator)    \
    X(MAIN, ButtonReset, Button)            \
    X(MAIN, RollGraph, StripChart)          \
    X(MAIN, VideoGraph, Graph)              \
    X(MAIN, DataGraph, Graph)               \
    X(MAIN, LineGraph, Graph)               \
    X(MAIN, BTNSend, Button)                \
    X(MAIN, BTNGet, Button)                 \
    X(MAIN, BTNCompare, Button)             \
    X(MAIN, RamEepromNote, Button)          \
    X(MAIN, BTNReport, Button)              \
    X(MAIN, RBTRam, Radio)                  \
    X(MAIN, RBTEeprom, Radio)               \
    X(MAIN, RBTFile, Radio)                 \
    X(MAIN, TOGGBTNConnect, Toggle)         \
    X(MAIN, PortIndicator, Indicator)       \
    X(MAIN, NEDITEdgeLeft, Numeric)         \
    X(MAIN, NEDITEdgeRight, Numeric)        \
    X(MAIN, StatusLine, Indicator)          \
    X(MAIN, HelpBox1, TextBox)              \
    X(MAIN, HelpBox2, TextBox)              \
    X(MAIN, PortDeviceIndicator, Indicator) \
    X(MAIN, ConnectionState, Label)         \
    X(MAIN, HoldToggle, Toggle)

#define LT_PARA1_CONTROLS(X)            \
    X(PARA1, DROPevalmode, Ring)        \
    X(PARA1, DROPaverage, Ring)         \
    X(PARA1, DROPhardware, Ring)        \
    X(PARA1, NEDITToleranceUP, Numeric) \
    X(PARA1, NEDITToleranceLO, Numeric) \
    X(PARA1, DROPpolarity, Ring)        \
    X(PARA1, DROPanaMode, Ring)         \
    X(PARA1, DROPzoomMode, Ring)

#define LT_PARA2_CONTROLS(X)              \
    X(PARA2, DROPpowermode, Ring)         \
    X(PARA2, SLIDEpower, Slider)          \
    X(PARA2, SLIDEVideoThreshold, Slider) \
    X(PARA2, DROPtrigmode, Ring)          \
    X(PARA2, NUMTriggThreshold, Numeric)  \
    X(PARA2, NEDITTeach, Numeric)         \
    X(PARA2, ButtonTeach, Button)

#define LT_RECORDER_CONTROLS(X)                   \
    X(RECORDER, DROPrs232mode, Ring)              \
    X(RECORDER, TimeIncrementSetting, Numeric)    \
    X(RECORDER, SampleCountSetting, Numeric)      \
    X(RECORDER, RecordFileBox, TextBox)           \
    X(RECORDER, PICBTNrecfile, Button)            \
    X(RECORDER, CBTNStartRecord, Button)          \
    X(RECORDER, PICBTNStopRecord, Button)         \
    X(RECORDER, RecorderStatusBox, Indicator)     \
    X(RECORDER, SamplesTakenIndicator, Indicator) \
    X(RECORDER, StartDateIndicator, Indicator)    \
    X(RECORDER, StartTimeIndicator, Indicator)    \
    X(RECORDER, DurationDays, Indicator)          \
    X(RECORDER, DurationHours, Indicator)         \
    X(RECORDER, DurationMinutes, Indicator)       \
    X(RECORDER, DurationSeconds, Indicator)       \
    X(RECORDER, BTNOpenRecording, Button)

#define LT_CALIB_CONTROLS(X)       \
    X(CALIB, ModelBox, TextBox)    \
    X(CALIB, BINSWopmode, Numeric) \
    X(CALIB, NUMumSlope, Numeric)  \
    X(CALIB, NUMumOffset, Numeric) \
    X(CALIB, ReadXFLASH, Button)   \
    X(CALIB, WriteXFLASH, Button)

#define LT_STATS_CONTROLS(X)             \
    X(STATS, DROPstatWindow, Ring)       \
    X(STATS, NUMstatWindow, Numeric)     \
    X(STATS, StatSource, Label)          \
    X(STATS, StatMeanPx, Indicator)      \
    X(STATS, StatMeanMm, Indicator)      \
    X(STATS, StatSdPx, Indicator)        \
    X(STATS, StatSdMm, Indicator)        \
    X(STATS, StatMinPx, Indicator)       \
    X(STATS, StatMinMm, Indicator)       \
    X(STATS, StatMaxPx, Indicator)       \
    X(STATS, StatMaxMm, Indicator)       \
    X(STATS, StatRangePx, Indicator)     \
    X(STATS, StatRangeMm, Indicator)     \
    X(STATS, StatCount, Indicator)       \
    X(STATS, StatNoObject, Indicator)    \
    X(STATS, StatInBand, Indicator)      \
    X(STATS, StatBand, Indicator)        \
    X(STATS, StatCp, Indicator)          \
    X(STATS, StatCpk, Indicator)         \
    X(STATS, HistogramGraph, Graph)      \
    X(STATS, BTNResetStatistics, Button) \
    X(STATS, BTNOpenRecording, Button)

#define LT_CONNECT_CONTROLS(X)                \
    X(CONNECT, DROPCommType, Ring)            \
    X(CONNECT, NUMrs232comport, Numeric)      \
    X(CONNECT, ComDeviceField, Combo)         \
    X(CONNECT, DROPBaudRate, Ring)            \
    X(CONNECT, CBTNChangeBaudRate, Button)    \
    X(CONNECT, EDITIpAdress, Combo)           \
    X(CONNECT, TcpPortField, Text)            \
    X(CONNECT, PopupStatusBox, Indicator)     \
    X(CONNECT, CBTNTryToConnect, Button)      \
    X(CONNECT, CBTNAcceptComSetting, Button)  \
    X(CONNECT, CBTNDiscardComSetting, Button) \
    X(CONNECT, PopupHelpBox, TextBox)         \
    X(CONNECT, CBTNSearch, Button)

#define LT_REPLAY_CONTROLS(X)      \
    X(REPLAY, ReplaySource, Label) \
    X(REPLAY, ReplayGraph, Graph)

// Every panel with its control list, as P(PANEL, LIST).
#define LT_PANELS(P)                  \
    P(MAIN, LT_MAIN_CONTROLS)         \
    P(PARA1, LT_PARA1_CONTROLS)       \
    P(PARA2, LT_PARA2_CONTROLS)       \
    P(RECORDER, LT_RECORDER_CONTROLS) \
    P(CALIB, LT_CALIB_CONTROLS)       \
    P(STATS, LT_STATS_CONTROLS)       \
    P(CONNECT, LT_CONNECT_CONTROLS)   \
    P(REPLAY, LT_REPLAY_CONTROLS)

// The control ids: one enumeration per panel, PANEL_NO_CONTROL (1) and then its controls.
#define LT_CONTROL_ENUMERATOR(PANEL, Name, Kind) PANEL##_##Name,
#define LT_PANEL_CONTROL_ENUM(PANEL, LIST) \
    enum { PANEL##_NO_CONTROL = 1, LIST(LT_CONTROL_ENUMERATOR) };
LT_PANELS(LT_PANEL_CONTROL_ENUM)
#undef LT_PANEL_CONTROL_ENUM
#undef LT_CONTROL_ENUMERATOR

// Panel handles, set by start-up (negative until loaded).
extern int panelMain;
extern int panelPara1;
extern int panelPara2;
extern int panelRecorder;
extern int panelCalib;
extern int panelStats;
extern int panelConnect;
extern int panelReplay;

// Registers every control id of every panel with the runtime (before LoadPanel).
void RegisterPanelControlIds();
