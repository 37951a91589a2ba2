// lt-cli: the sensor from a shell, for production lines and scripts.
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "app/version.h"
#include "platform/runtime.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"

namespace {

// Finds the command named by the first argument in a table and runs it between the start of the
// logic and the closing of the connection. A row holds the name to type, its help line and the
// function to call; help text and lookup walk the same table, so one new row makes a command both
// listed and found. General help and version requests are answered before StartLogic. The exit
// status is the called function's own, even when a hint is printed after it.
struct Command {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments);
};

// Names must differ, since the lookup runs the first row that matches and returns from there. The
// order is also that of the help text.
const Command kCommands[] = {
    {"identify", "the handshake: series, firmware, model, ranges, evaluation modes",
     cli::RunIdentify},
    {"get", "a parameter block pair from RAM or EEPROM into a parameter file", cli::RunGet},
    {"send", "a parameter file into RAM or EEPROM, optionally read back", cli::RunSend},
    {"diff", "a parameter file against the sensor, RAM against EEPROM, or two files", cli::RunDiff},
    {"report", "the commissioning report: identification, RAM and EEPROM, as HTML", cli::RunReport},
    {"measure", "RUN without drawing: one line per measurement", cli::RunMeasure},
    {"publish", "RUN without end, to an MQTT broker: measurements, info, status", cli::RunPublish},
    {"record", "the data recorder into its file", cli::RunRecord},
    {"video", "one CCD intensity profile as CSV", cli::RunVideo},
    {"data", "the trigger buffer as CSV", cli::RunData},
    {"teach", "teaches the current value as set-point", cli::RunTeach},
    {"reset-maxmin", "resets the sensor's maximum and minimum", cli::RunResetMaxMin},
    {"baud", "changes the sensor's baud rate and checks it at the new rate", cli::RunBaud},
    {"xflash", "writes a linearisation table", cli::RunXflash},
    {"search", "looks for the sensor at every rate on the device or every adapter", cli::RunSearch},
    {"raw", "sends one command frame and prints the reply as hex", cli::RunRaw},
    {"convert", "a record file as CSV with every column named", cli::RunConvert},
    {"stats", "the statistics of a record file: mean, s, range, Cp, Cpk", cli::RunStats},
};

void PrintHelp() {
    std::printf(
        "Usage: lt-cli COMMAND [OPTIONS]\n"
        "The LT laser line sensor from a shell, with the window's frames, files and texts.\n\n"
        "Commands:\n");
    // The longest name, reset-maxmin, has 12 characters; one above 13 would push its summary out
    // of the column.
    for (const Command& c : kCommands) std::printf("  %-13s %s\n", c.name, c.summary);
    std::printf(
        "\nEvery command that talks to the sensor takes --device PATH | --tcp HOST[:PORT] |\n"
        "--simulate, and --baud RATE; without them the window's settings file chooses.\n"
        "lt-cli COMMAND --help tells more.\n\n"
        "Exit status: 0 done, 1 the sensor did not answer or answered wrongly, 2 usage,\n"
        "file or port error, 3 verify or diff found a difference, 4 an X-FLASH write\n"
        "abandoned by a second Ctrl+C (the sensor's table is incomplete).\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program's name; the command's own name stays at the front of the list that run
    // receives.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        // A call without a command is a usage error for scripts (exit 2), while help that was
        // asked for prints the same text and returns 0.
        PrintHelp();
        return cli::kUsageOrPort;
    }
    const QString first = arguments.first();
    if (first == "--help" || first == "-h" || first == "help") {
        PrintHelp();
        return cli::kDone;
    }
    if (first == "--version" || first == "-v") {
        std::printf("lt-cli (T-VEK-LT-Zazir Version %s)\n", kProgramVersion);
        return cli::kDone;
    }
    for (const Command& c : kCommands) {
        if (first != QLatin1String(c.name)) continue;
        // Help needs no panels.
        const bool help = arguments.contains("--help") || arguments.contains("-h");
        // This path has neither StartLogic nor CloseConnection around it, so a command has to end
        // at its option parsing when help is asked for. The word counts anywhere in the list, as
        // in "send a.ini --help".
        if (help) return c.run(arguments);
        if (!cli::StartLogic())
            return cli::Fail(cli::kUsageOrPort, "the panel files cannot be read");
        const int exitCode = c.run(arguments);
        // Adds a second message only: Fail's result is dropped and exitCode goes back unchanged.
        if (exitCode == cli::kSensorFailed && !cli::TimeoutHint().empty())
            cli::Fail(exitCode, cli::TimeoutHint());
        cli::CloseConnection();  // also after a command that ended early
        return exitCode;
    }
    return cli::Fail(cli::kUsageOrPort,
                     "unknown command '" + first.toStdString() + "' (lt-cli --help)");
}
