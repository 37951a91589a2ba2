// lt-cli search and raw: the line itself, without the handshake.
#include <cstdio>
#include <vector>

#include "connect/sensor_search.h"
#include "connect/serial_devices.h"
#include "link/com232.h"
#include "link/exchange.h"
#include "link/tcp_link.h"
#include "platform/runtime.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"

namespace cli {

namespace {

constexpr int kFrameAnswer = 36;
constexpr int kFirmwareAnswer = 72;
constexpr int kBlockAnswer = 128;
// Limits --expect and also sizes the answer buffer in RunRaw; the two must stay tied, because
// ExchangeRaw is given the expected length for that buffer.
constexpr int kMaxAnswer = 4096;
// The largest number that the cast to uint16_t in RunRaw keeps unchanged.
constexpr long kMaxWord = 0xFFFF;

// The answer a command calls for: the firmware text, a data block, else one frame.
int AnswerLength(long command) {
    // This is merely the default for RunRaw; --expect replaces it.
    if (command == CMD_FIRMWARE_INFO) return kFirmwareAnswer;
    if (command == CMD_READ_BLOCK) return kBlockAnswer;
    return kFrameAnswer;
}

bool ParseWord(const QString& text, long* value) {
    // Base 0 follows the C prefixes: "0x1F" is 31, and "010" is octal and gives 8. Text that is no
    // number, -1 and 65536 are refused; value is written even then, so callers must check the
    // result first.
    bool ok = false;
    *value = text.toLong(&ok, 0);
    return ok && *value >= 0 && *value <= kMaxWord;
}

// What a search tried, on standard error: per device the rates without an answer, then
// the rate that answered or why the device did not open.
void PrintTries(const std::vector<SearchTry>& tries) {
    // The outer loop has no step of its own: the inner one moves i past the run of tries for one
    // device, and always past at least one. The tries of a device therefore have to stand next to
    // each other to be reported together.
    for (size_t i = 0; i < tries.size();) {
        const std::string& device = tries[i].device;
        std::string silent;
        std::string end;
        for (; i < tries.size() && tries[i].device == device; ++i) {
            const SearchTry& t = tries[i];
            const std::string rate = std::to_string(BaudRateOfIndex(t.baudIndex));
            if (!t.opened)
                end = "does not open: " + t.openError;
            else if (t.answered)
                end = "answered at " + rate + " baud";
            else
                silent += (silent.empty() ? "" : ", ") + rate;
        }
        // A device silent at 9600 and 19200 that answers at 38400 gives two lines, the silent
        // rates and then the answer. One that does not open at its first try gives the second line
        // alone.
        if (!silent.empty())
            std::fprintf(stderr, "lt-cli: %s: no answer at %s baud\n", device.c_str(),
                         silent.c_str());
        if (!end.empty()) std::fprintf(stderr, "lt-cli: %s %s\n", device.c_str(), end.c_str());
    }
}

}  // namespace

int RunSearch(const QStringList& arguments) {
    CommandLine line("search",
                     "Looks for the sensor at the five rates on --device, or on "
                     "every serial adapter found, and prints where it answered.");
    Connection where;
    if (const auto end = line.parse(arguments, &where)) return *end;
    if (IsTcpDevice(where.device)) return line.usageError("search needs a serial device");
    std::vector<std::string> devices;
    // A named device is the only one searched; the adapters are listed just when none was given.
    if (!where.device.empty()) {
        devices.push_back(where.device);
    } else {
        for (const DetectedDevice& d : DetectedSerialDevices()) devices.push_back(d.device);
        if (devices.empty()) return Fail(kUsageOrPort, "no serial adapter found");
    }
    // A rate from --baud was checked by parse, so its index is not -1 here. Without one the search
    // starts from the connection's current index.
    const int first = where.baud > 0 ? BaudIndexOf(where.baud) : connection.baudIndex;
    const SearchOutcome found =
        SearchSensor(connection.comPort, devices, first, [] { return Interrupted(); });
    // The tries go to standard error before the outcome is judged, so they appear for a failed
    // search too, while standard output gets just the device and its rate, easy for a script to
    // read.
    PrintTries(found.tries);
    if (!found.found) return Fail(kSensorFailed, "No sensor found - check cable, power and device");
    std::printf("%s %ld\n", found.device.c_str(), BaudRateOfIndex(found.baudIndex));
    return kDone;
}

int RunRaw(const QStringList& arguments) {
    CommandLine line("raw",
                     "Sends one command frame (0x00 0x55, command, argument, up to 15 "
                     "words, the rest zero) and prints the answer as hex.");
    line.parser().addPositionalArgument("command", "The command number (decimal or 0x-hex).");
    line.parser().addPositionalArgument("argument", "The argument.", "[argument [words...]]");
    line.parser().addOption({"expect", "Bytes of the answer (72 for 7, 128 for 9, else 36).", "n"});
    Connection where;
    if (const auto end = line.parse(arguments, &where)) return *end;
    const QStringList numbers = line.positional();
    // Two places for the command and its argument plus the payload words: with 15 of those, 17
    // numbers are the most.
    if (numbers.isEmpty() || numbers.size() > 2 + kPayloadWordCount)
        return line.usageError("a command, an argument and up to 15 words");
    // Starting from zeros supplies whatever is not given: "raw 9 0x10" sets words[0] to 9 and
    // words[1] to 16 and leaves the payload zero.
    std::vector<uint16_t> words(kPayloadWordCount + 2, 0);
    for (int i = 0; i < numbers.size(); ++i) {
        long value = 0;
        if (!ParseWord(numbers[i], &value))
            return line.usageError(std::string("'") + numbers[i].toStdString() +
                                   "' is no number of 0 to 65535");
        words[i] = static_cast<uint16_t>(value);
    }
    int answerBytes = AnswerLength(words[0]);
    if (line.parser().isSet("expect")) {
        bool ok = false;
        answerBytes = line.parser().value("expect").toInt(&ok);
        if (!ok || answerBytes < 1 || answerBytes > kMaxAnswer)
            return line.usageError("--expect takes 1 to 4096");
    }
    // Opens the port without Connect's handshake. All numbers have been checked by now, so a usage
    // error never touches the line.
    if (const int r = OpenConnection(where); r != kDone) return r;
    // The answer is read raw, whatever it looks like.
    RemoveReceiveHandler(connection.comPort);
    std::vector<uint8_t> answer(kMaxAnswer);
    bool timedOut = false;
    // The payload is a view into words, skipping the command and the argument, so words has to
    // outlive the call.
    const int count = ExchangeRaw({.command = words[0],
                                   .argument = words[1],
                                   .payload = std::span<const uint16_t>(words).subspan(2),
                                   .answerBytes = answerBytes},
                                  answer.data(), answerBytes, &timedOut);
    // Prints whatever came, as in "06 1F", before the length is judged, so a short answer can
    // still be seen. With no bytes just the line end is printed.
    for (int i = 0; i < count; ++i) std::printf(i ? " %02X" : "%02X", answer[i]);
    std::printf("\n");
    // Fewer bytes than expected is a failure even though they were printed: 20 of 36 ends with
    // kSensorFailed.
    if (count < answerBytes)
        return Fail(kSensorFailed, "short or no answer: " + std::to_string(count) + " of " +
                                       std::to_string(answerBytes) + " bytes");
    return kDone;
}

}  // namespace cli
