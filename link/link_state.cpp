/*
 * Defines the link's shared globals and sets their start values during static initialisation, then
 * again on each ResetLinkState call.
 */
#include "link/link_state.h"

ConnectionSettings connection;
ConnectionSettings savedConnection;
int32_t tcpConnected;

uint8_t txFrame[kLinkBufferSize];
uint8_t rxBuffer[kLinkBufferSize];
uint16_t replyWords[kReplyWordCount];
int32_t replyFlag;
int32_t frameReceived;
double frameArrival;
int32_t stopRequest;
int32_t transferTarget;

uint16_t positionRange;
uint16_t firstPosition;
uint16_t lastPosition;
uint16_t dataAxisTop;
uint16_t modelCode;
uint16_t videoFullScale;
int16_t sensorClass;

std::string firmwareText;
std::string versionText;
std::string buildText;
std::string programName;

std::string settingsPath;
std::string recordPath;

// Buffers, reply words, texts and paths keep their contents. The initialiser below makes the first
// call, so both connection objects must stay defined above it to be constructed by then.
void ResetLinkState() {
    // Back to RS-232, port 1, baud index 1 (19200 baud).
    connection = {};
    savedConnection = {};
    tcpConnected = 0;
    // Equals kTargetRam, so SEND and GET dim without a sensor.
    transferTarget = 1;
    replyFlag = 0;
    frameReceived = 0;
    frameArrival = 0.0;
    stopRequest = 1;
    positionRange = 4096;
    firstPosition = 1;
    lastPosition = 1024;
    dataAxisTop = 2048;
    modelCode = 37;
    videoFullScale = 255;
    sensorClass = 0;
}

namespace {

// The program's first values are the start values.
const bool linkStateSet = (ResetLinkState(), true);

}  // namespace
