// The sensor link: serial port, exchange rules, command frames and reply decoding.
#pragma once

#include <cstdint>
#include <span>

#include "link/link_state.h"
#include "panels/status_line.h"

// Command codes of the protocol.
enum CommandCode : uint16_t {
    CMD_DUMMY = 0,
    CMD_WRITE_RAM = 1,
    CMD_READ_RAM = 2,
    CMD_WRITE_EEPROM = 3,
    CMD_READ_EEPROM = 4,
    CMD_ECHO = 5,
    CMD_TEACH = 6,
    CMD_FIRMWARE_INFO = 7,
    CMD_MEASUREMENT = 8,
    CMD_READ_BLOCK = 9,
    CMD_HARDWARE_INFO = 10,
    CMD_RESET_MAXMIN = 11,
    CMD_RECORDER_SAMPLE = 18,
    CMD_XFLASH_CLEAR = 101,
    CMD_XFLASH_WRITE = 102,
    CMD_CHANGE_BAUD = 190,
};

// Reply flags the receive handler stores in replyFlag.
enum ReplyKind : int32_t {
    REPLY_NONE = 0,
    REPLY_ORDINARY = 1,
    REPLY_MEASUREMENT = 8,
    REPLY_RECORDER = 18,
};

inline constexpr uint8_t kCommandSync = 0x55;
inline constexpr uint16_t kReplySync = 0x00AA;
inline constexpr int kNotifyCount = 36;
inline constexpr int kEventChar = 0x55;
inline constexpr int kQueueSize = 4096;

// Baud rate of a baud index (any index outside 0..4 gives 19200).
long BaudRateOfIndex(int32_t index);
// Status text of an open failure code.
const char* ComErrorText(int code);

int32_t OpenSensorPort(int32_t port, int32_t index);
// What the status line said when the sensor's port was lost ("Sensor port ... lost: ..."
// with the cause in plain words and what to do); empty while the port is usable. A lost
// port is watched and taken back by itself (linkHooks.portBack).
extern std::string portLostText;
// How often the sensor's port was lost since the start: a loop that notes it at its start
// learns of a loss that was mended (the port back, portLostText empty) before it ended.
extern int portLosses;
// Recorder frames (kinds 18 and 19) reach replyFlag only while this is set: the recorder
// awaits them; at any other time they are frames the sensor sends on its own.
extern bool recorderFramesWanted;
void OnComReceive(int port, int eventMask, void* data);
// Installs the receive handler exactly as OpenSensorPort does (after a raw read).
void InstallReceiveHandler(int32_t port);
void RemoveReceiveHandler(int32_t port);

// Before a raw read: drops stale input but keeps a frame the sensor has begun to send on
// its own, so that its rest is not mistaken for the answer.
void DropStaleInput(int32_t port);
// Raw read: waits (processing events) until `count` bytes of the answer are waiting or
// kReplyTimeout seconds have passed, and returns the answer's bytes waiting (more when
// bytes follow that begin no frame). Recorder frames sent unasked before the answer are
// dropped. The caller removes and reinstalls the receive handler.
int WaitForRawAnswer(int32_t port, int count, bool* timedOut = nullptr);

void BuildCommandFrame(uint16_t command, uint16_t argument, std::span<const uint16_t> payload);
// A reply frame's header and words as values.
struct ReplyFrame {
    uint16_t sync = 0;          // 00 AA
    uint16_t kind = 0;          // 8 measurement, 18/19 recorder, else ordinary
    uint16_t argument = 0;      // the ordinary reply's first word after the kind
    int32_t flag = REPLY_NONE;  // the ReplyKind replyFlag takes for it
    uint16_t words[kReplyWordCount] = {};
    int wordCount = 0;  // 16 for measurement and recorder replies, 15 for ordinary ones
};
ReplyFrame DecodeReplyFrame(const uint8_t* frame);
// The frame in rxBuffer: its words go to replyWords (word 15 of an ordinary reply keeps
// its value); returns the ReplyKind.
int16_t DecodeReply();
// The header of the last reply frame received.
ReplyFrame LastReplyFrame();
// Big-endian word at byte `offset` of a frame.
uint16_t FrameWordAt(const uint8_t* bytes, int offset);
int SendDummyFrame(int32_t port);
int EchoCheck(int32_t port);
int LineCheck();
