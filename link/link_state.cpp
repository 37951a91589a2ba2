#include "link/link_state.h"

int32_t commType = 0;
int32_t comPort = 1;
int32_t baudIndex = 1;
int32_t savedComPort = 1;
int32_t savedBaudIndex = 1;
int32_t tcpConnected = 0;

uint16_t headerWord = 0x0055;
uint16_t commandWord = 1;
uint16_t argumentWord = 0;

uint8_t txFrame[kLinkBufferSize];
uint8_t rxBuffer[kLinkBufferSize];
uint16_t replyWords[kReplyWordCount];
int32_t replyFlag = 0;
int32_t frameReceived = 0;
int32_t stopRequest = 1;
int32_t transferTarget = 1;

uint16_t positionRange = 4096;
uint16_t firstPosition = 1;
uint16_t lastPosition = 1024;
uint16_t dataAxisTop = 2048;
uint16_t modelCode = 37;
uint16_t videoFullScale = 255;
int16_t sensorClass = 0;

std::string firmwareText;
std::string versionText;
std::string buildText;
std::string programName;

std::string settingsPath;
std::string recordPath;
