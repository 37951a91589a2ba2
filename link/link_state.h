// Shared state of the sensor link: port, buffers, flags and what identification learnt.
// Plain process-wide data; everything runs on the one user-interface thread.
#pragma once

#include <cstdint>
#include <string>

#include "panels/status_line.h"

inline constexpr int kFrameSize = 36;
inline constexpr int kLinkBufferSize = 4096;
inline constexpr int kReplyWordCount = 16;
inline constexpr int kPayloadWordCount = 15;
inline constexpr double kReplyTimeout = 1.5;

// Connection.
extern int32_t commType;        // 0 RS-232, 1 TCP
extern int32_t comPort;         // serial port number
extern int32_t baudIndex;       // index into the baud-rate table
extern int32_t savedComPort;    // restored by Discard
extern int32_t savedBaudIndex;  // restored by Discard
extern int32_t tcpConnected;

// Frame header words: first word of every command frame, last command and argument.
extern uint16_t headerWord;
extern uint16_t commandWord;
extern uint16_t argumentWord;

// Buffers and flags of the exchange.
extern uint8_t txFrame[kLinkBufferSize];
extern uint8_t rxBuffer[kLinkBufferSize];
extern uint16_t replyWords[kReplyWordCount];
extern int32_t replyFlag;
extern int32_t frameReceived;
extern int32_t stopRequest;
extern int32_t transferTarget;  // 1 RAM, 2 EEPROM, 3 file

// Where SEND writes and GET reads (transferTarget).
enum TransferTarget : uint16_t {
    kTargetRam = 1,
    kTargetEeprom = 2,
    kTargetFile = 3,
};

// What identification learnt about the connected model.
extern uint16_t positionRange;
extern uint16_t firstPosition;
extern uint16_t lastPosition;
extern uint16_t dataAxisTop;
extern uint16_t modelCode;
extern uint16_t videoFullScale;
extern int16_t sensorClass;

// Texts (at most 72 characters are shown).
inline constexpr size_t kTextSize = 72;
extern std::string firmwareText;
extern std::string versionText;
extern std::string buildText;
extern std::string programName;

// Paths built at start-up.
extern std::string settingsPath;
extern std::string recordPath;
