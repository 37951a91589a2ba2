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

// Port of the bridge when the popup's TCP port field holds no usable number.
inline constexpr int kDefaultTcpPort = 10001;

// A connection as the Connect popup sets it.
struct ConnectionSettings {
    int32_t commType = 0;   // 0 RS-232, 1 TCP
    int32_t comPort = 1;    // serial port number
    int32_t baudIndex = 1;  // index into the baud-rate table
    std::string comDevice;  // serial device of comPort; "" opens the port by its number
    std::string ipAddress;  // the bridge's address (TCP)
    std::string tcpPortText = std::to_string(kDefaultTcpPort);  // the bridge's TCP port

    bool operator==(const ConnectionSettings&) const = default;
};

// The live connection, and the one Discard restores.
extern ConnectionSettings connection;
extern ConnectionSettings savedConnection;
extern int32_t tcpConnected;

// Buffers and flags of the exchange.
extern uint8_t txFrame[kLinkBufferSize];
extern uint8_t rxBuffer[kLinkBufferSize];
extern uint16_t replyWords[kReplyWordCount];
extern int32_t replyFlag;
extern int32_t frameReceived;
// Timer() when the receive handler took in the last frame.
extern double frameArrival;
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

// Sets the connection, the exchange flags and what identification learnt to their start
// values (at program start and whenever start-up runs again).
void ResetLinkState();

// Paths built at start-up.
extern std::string settingsPath;
extern std::string recordPath;
