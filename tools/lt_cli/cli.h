// lt-cli: the sensor from a shell. The program's own logic runs on the headless runtime
// (panels as plain values); each command does what the window's controls do, with the
// same frames, files and texts.
#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

namespace cli {

// Exit codes.
enum Exit : int {
    kDone = 0,
    kSensorFailed = 1,  // no answer or a wrong one; the status text on standard error
    kUsageOrPort = 2,   // the command line, a file or the port (with the reason)
    kDiffers = 3,       // verify or diff found a difference
};

// Where the sensor is. Empty fields: the window's settings file decides.
struct Connection {
    std::string device;  // serial device, "tcp:HOST:PORT" or the simulated sensor
    long baud = 0;
};

// One command's parser with the options every command has (--device, --tcp, --simulate,
// --baud, --help); a command that needs no sensor has --help only.
class CommandLine {
  public:
    // kNoSensor: a command that works on files only, without the connection options.
    enum Kind { kWithSensor, kNoSensor };
    CommandLine(const char* command, const char* summary, Kind kind = kWithSensor);
    QCommandLineParser& parser() { return parser_; }
    const QCommandLineParser& parser() const { return parser_; }
    // Reads the arguments and the connection options into *connection. The exit code when
    // the command ends here: its help was printed, or a usage error (reason on standard
    // error).
    std::optional<int> parse(const QStringList& arguments, Connection* connection);
    // Positional arguments after the command name.
    QStringList positional() const { return parser_.positionalArguments(); }
    int usageError(const std::string& text) const;

  private:
    bool readConnection(Connection* connection) const;

    QCommandLineParser parser_;
    std::string command_;
    Kind kind_;
};

// Prints "lt-cli: <text>" on standard error and returns `code`.
int Fail(int code, const std::string& text);
// The text of the last Fail, for a result file that tells why a run failed.
std::string LastFailure();
// The status line's text.
std::string Status();

// The logic without a window: panels, start values and the settings file (read, never
// written). False when the panels cannot be read.
bool StartLogic();
// Opens the connection (the settings file's unless `connection` names one);
// kUsageOrPort with the operating system's reason when it does not open.
int OpenConnection(const Connection& connection);
// The window's handshake; kSensorFailed with the status text when the sensor is not
// identified.
int IdentifySensor();
// Opens and identifies.
int Connect(const Connection& connection);
void CloseConnection();
// After a time-out: the device and rate that did not answer, and what to try; empty
// when the status line tells of no time-out.
std::string TimeoutHint();

// The window's button: mouse-down, then commit.
void Click(int panel, int control);
void Commit(int panel, int control);
// A value put into a control, then its commit (as a user's choice on a ring).
void Choose(int panel, int control, int value);

// What the popups answer: the file popups this path, the confirmations yes or no.
void AnswerFilePopups(const std::string& path);
void AnswerConfirmations(bool yes);

// Ctrl+C or SIGTERM runs `stop` from the event loop, once per signal; a further signal
// after the stop ends the program at once. nullptr: the signals end the program.
void OnInterrupt(std::function<void()> stop);
bool Interrupted();

// kDone when the command may write `path`: no file has that name, --force was given, or
// the user at the terminal says yes; otherwise kUsageOrPort with the reason.
int MayWrite(const std::string& path, bool force);

// Baud index of a rate (the window's five rates), -1 for another rate.
int BaudIndexOf(long rate);

}  // namespace cli
