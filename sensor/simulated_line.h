// The sensor's end of a serial line, with the line's timing: bytes take 10 bits each at
// the line's baud rate; when the two ends run at different rates the bytes arrive garbled.
// Time is passed in by the caller (seconds, any monotonic origin), so the same line
// serves the virtual clock of the tests, the program's simulated mode and the emulator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lt::sensor {

class SensorModel;
struct SensorConfig;

// Switches that make the sensor misbehave on purpose.
struct FaultSwitches {
    bool silent = false;         // answers nothing
    int silentAfterFrames = -1;  // answers this many frames, then nothing (-1: off)
    int dropEvery = 0;           // drops every k-th answer (0: off)
    int extraBytes = 0;          // appends this many bytes to every answer
    bool wrongKind = false;      // answers with a reply kind nobody asked for
    double lateBy = 0.0;         // delays every answer by this many seconds
    int changeWord = -1;         // stores word k of a written PARA0 one higher (-1: off)
};

class SimulatedLine {
  public:
    SimulatedLine();
    explicit SimulatedLine(const SensorConfig& config);
    ~SimulatedLine();

    SensorModel& sensor();
    FaultSwitches& faults();

    // Baud rate the PC's end was opened with; the sensor's own rate changes with
    // command 190 (and starts at 19200 unless configured otherwise).
    void setPcBaud(long baud);
    long sensorBaud() const;
    long pcBaud() const;

    // Bytes the PC wrote at time `now`.
    void pcWrite(const uint8_t* data, size_t count, double now);
    // Bytes that have fully arrived at the PC by `now`; removed from the line.
    std::vector<uint8_t> pcRead(double now);
    // Earliest time at which the next byte reaches the PC (frames the sensor sends on
    // its own included), or +infinity when nothing is scheduled.
    double nextArrival(double now);
    // Arrival time of the last byte of the back-to-back run that begins with the next
    // byte (+infinity when nothing is scheduled): a reader that wants whole bursts, as a
    // USB serial adapter delivers them, wakes at min(burstEnd, nextArrival + latency).
    double burstEnd(double now);
    // Forgets every byte in flight in both directions.
    void flush();
    // Recorder frames the sensor has sent on its own whose first byte, and whose last
    // byte, the PC has read so far (pcRead).
    long unaskedFramesBegun() const;
    long unaskedFramesDelivered() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lt::sensor
