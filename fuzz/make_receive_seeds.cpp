// Writes the receive fuzzer's seed corpus: each seed is a short session (the actions of
// a user) whose sensor script is what the sensor model answered to the program's
// requests, chunk by chunk, so the fuzzer starts from real frames.
// Usage: make_receive_seeds OUTPUT-DIR
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/receive/program_run.h"
#include "fuzz/runtime/fake_runtime.h"
#include "link/link_state.h"
#include "sensor/sensor_config.h"
#include "sensor/sensor_model.h"

namespace {

using lt::fuzz::UserAction;

struct Step {
    const char* control;  // a control with a callback, or "" for the port pulled/put back
    uint8_t use;
    uint16_t value;
    uint8_t delay;  // x 20 ms after the previous step (the first: after start, whose
                    // handshake is over within a second)
};

struct Session {
    const char* name;
    std::vector<Step> steps;
    bool closeWindow;
};

// Clicks (use 0: mouse-down and commit, the value entered first).
const Session kSessions[] = {
    {"handshake", {}, true},
    {"run", {{"BTNRun", 0, 0, 50}, {"BTNStop", 0, 0, 10}}, false},
    {"video-data",
     {{"BTNVideo", 0, 0, 50}, {"BTNStop", 0, 0, 5}, {"BTNData", 0, 0, 5}, {"BTNStop", 0, 0, 5}},
     false},
    {"get-send-ram", {{"RBTRam", 0, 0, 50}, {"BTNGet", 0, 0, 1}, {"BTNSend", 0, 0, 10}}, false},
    {"get-send-eeprom",
     {{"RBTEeprom", 0, 0, 50}, {"BTNSend", 0, 0, 1}, {"BTNGet", 0, 0, 10}},
     false},
    {"send-get-file", {{"RBTFile", 0, 0, 50}, {"BTNSend", 0, 0, 1}, {"BTNGet", 0, 0, 10}}, true},
    {"teach-reset",
     {{"TOGGBTN_Para2", 0, 0, 50}, {"ButtonTeach", 0, 0, 1}, {"ButtonReset", 0, 0, 5}},
     false},
    {"run-then-get", {{"BTNRun", 0, 0, 50}, {"BTNGet", 0, 0, 5}, {"BTNStop", 0, 0, 5}}, false},
    {"recorder",
     {{"TOGGBTN_Recorder", 0, 0, 50},
      {"SampleCountSetting", 1, 4, 1},
      {"TimeIncrementSetting", 1, 0, 1},
      {"CBTNStartRecord", 0, 0, 1}},
     true},
    {"xflash",
     {{"TOGGBTN_Recorder", 0, 0, 50},
      {"TimeIncrementSetting", 1, 8146, 1},
      {"TOGGBTN_Calib", 0, 0, 1},
      {"WriteXFLASH", 0, 0, 1}},
     false},
    {"connect-popup",
     {{"TOGGBTNConnect", 0, 0, 50},
      {"CBTNTryToConnect", 0, 0, 1},
      {"CBTNChangeBaudRate", 0, 0, 10},
      {"CBTNAcceptComSetting", 0, 0, 10}},
     true},
    {"port-lost", {{"BTNRun", 0, 0, 50}, {"", 0, 0, 5}, {"", 1, 0, 5}}, false},
};

// The script of chunks the sensor model's answers make: one chunk per write (empty when
// the sensor stays silent), split where an answer is longer than a chunk holds.
class RecordingSensor {
  public:
    std::vector<uint8_t> Answer(const uint8_t* data, int count) {
        std::vector<uint8_t> answer;
        if (count == lt::sensor::kFrameSize) {
            lt::sensor::Frame frame;
            std::copy_n(data, count, frame.begin());
            answer = model_.handleFrame(frame, lt::fuzz::VirtualNow());
        }
        size_t at = 0;
        bool first = true;
        do {
            const size_t n = std::min<size_t>(255, answer.size() - at);
            script_.push_back(static_cast<uint8_t>(n));
            script_.push_back(first ? 2
                                    : 128);  // the answer, 2 ms after the write; its rest at once
            script_.insert(script_.end(), answer.begin() + at, answer.begin() + at + n);
            at += n;
            first = false;
        } while (at < answer.size());
        return answer;
    }
    const std::vector<uint8_t>& script() const { return script_; }

  private:
    lt::sensor::SensorModel model_{lt::sensor::SensorConfig{}};
    std::vector<uint8_t> script_;
};

std::vector<UserAction> ActionsOf(const Session& session) {
    std::vector<UserAction> actions;
    for (const Step& s : session.steps) {
        const int target = *s.control ? lt::fuzz::ActionTarget(s.control) : 255;
        if (target < 0) {
            std::fprintf(stderr, "no control %s\n", s.control);
            std::exit(1);
        }
        actions.push_back({static_cast<uint8_t>(target), s.use, s.value, s.delay});
    }
    return actions;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const std::string runDir = "/tmp/lt-receive-seeds-" + std::to_string(getpid());
    lt::fuzz::PrepareRuns(LT_SOURCE_DIR "/panels", runDir);
    for (const Session& session : kSessions) {
        RecordingSensor sensor;
        lt::fuzz::SetSensorResponder(
            [&sensor](const uint8_t* data, int count) { return sensor.Answer(data, count); });
        lt::fuzz::RunInput input;
        input.actions = ActionsOf(session);
        input.closeWindow = session.closeWindow;
        lt::fuzz::RunProgramOnce(input);
        std::vector<uint8_t> seed = sensor.script();
        const auto tail = lt::fuzz::EncodeActions(input.actions, session.closeWindow);
        seed.insert(seed.end(), tail.begin(), tail.end());
        std::ofstream(out / session.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.data()),
                   static_cast<std::streamsize>(seed.size()));
        std::printf("%-16s %6zu bytes  %s\n", session.name, seed.size(), statusText.c_str());
    }
    lt::fuzz::SetSensorResponder(nullptr);
    std::filesystem::remove_all(runDir);
    return 0;
}
