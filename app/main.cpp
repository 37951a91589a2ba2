// Program entry: the command line, then the runtime and the program's start-up.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "app/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

namespace {

// Parses the options into `options`; false when the program should end with `exitCode`.
bool ParseCommandLine(const QStringList& arguments, ProgramOptions* options, int* exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Set-up and live view for LT laser line sensors on a serial line.\n"
        "Without options the port and baud rate of the settings file are used.");
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    const QCommandLineOption simulate(
        "simulate", "Runs against the built-in simulated sensor (no hardware needed).");
    const QCommandLineOption device(
        "device",
        "Opens serial device <path> (a tty, /dev/serial/by-id/..., a pseudo-terminal) "
        "for the configured port.",
        "path");
    parser.addOptions({help, simulate, device});
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n%s", qPrintable(parser.errorText()),
                     qPrintable(parser.helpText()));
        *exitCode = 2;
        return false;
    }
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(parser.helpText()));
        *exitCode = 0;
        return false;
    }
    options->simulate = parser.isSet(simulate);
    options->device = parser.value(device).toStdString();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (InitCVIRTE(argc, argv) == 0) return -1;
    ProgramOptions options;
    int exitCode = 0;
    if (!ParseCommandLine(QCoreApplication::arguments(), &options, &exitCode)) return exitCode;
    return RunProgram(options);
}
