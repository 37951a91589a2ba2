// Program entry: the command line first (it needs no display), then the runtime and the
// program's start-up.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "app/startup.h"
#include "app/version.h"
#include "platform/first_paint.h"
#include "platform/runtime.h"

namespace {

// Built from argv by hand because no application object exists yet that could supply the list. The
// bytes are decoded in the locale's encoding, so a device path with non-ASCII characters survives.
QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Qt's help names the program "<executable_name>" when no application object exists yet.
QString HelpText(const QCommandLineParser& parser, const QStringList& arguments) {
    QString text = parser.helpText();
    // Takes what follows the last slash: "/usr/bin/lt" becomes "lt". An empty list leaves the
    // placeholder in the text.
    const QString name = arguments.isEmpty() ? QString() : arguments.first().section('/', -1);
    if (!name.isEmpty()) text.replace("<executable_name>", name);
    return text;
}

// Parses the options into `options`; false when the program should end with `exitCode`.
bool ParseCommandLine(const QStringList& arguments, ProgramOptions* options, int* exitCode) {
    // The options are written just on success; on false the caller has a valid exit code, 2 for a
    // bad command line and 0 after help or version.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Set-up and live view for LT laser line sensors on a serial line.\n"
        "Without options the port and baud rate of the settings file are used.");
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    const QCommandLineOption version({"v", "version"}, "Shows the program's version.");
    const QCommandLineOption simulate(
        "simulate", "Runs against the built-in simulated sensor (no hardware needed).");
    const QCommandLineOption device(
        "device",
        "Opens serial device <path> (a tty, /dev/serial/by-id/..., a pseudo-terminal) "
        "for the configured port.",
        "path");
    // The two report options are accepted like the others but left out of the help text.
    QCommandLineOption firstPaint("report-first-paint",
                                  "Prints when the main window is first painted.");
    firstPaint.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption connection("report-connection",
                                  "Prints the connection line each time it shows another text.");
    connection.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({help, version, simulate, device, firstPaint, connection});
    // parse() reports an error and returns, whereas process() would end the program itself and
    // needs an application object.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n%s", qPrintable(parser.errorText()),
                     qPrintable(HelpText(parser, arguments)));
        *exitCode = 2;
        return false;
    }
    // Help wins when both are given.
    if (parser.isSet(help) || parser.isSet(version)) {
        if (parser.isSet(help))
            std::printf("%s", qPrintable(HelpText(parser, arguments)));
        else
            std::printf("T-VEK-LT-Zazir Version %s\n", kProgramVersion);
        *exitCode = 0;
        return false;
    }
    options->simulate = parser.isSet(simulate);
    // Without the option the value is an empty string, which ProgramOptions defines as choosing
    // the port by number.
    options->device = parser.value(device).toStdString();
    options->reportFirstPaint = parser.isSet(firstPaint);
    options->reportConnection = parser.isSet(connection);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ProgramOptions options;
    int exitCode = 0;
    // Runs before the runtime starts, so help, version and a mistyped option work in a terminal
    // without a display.
    if (!ParseCommandLine(ArgumentsOf(argc, argv), &options, &exitCode)) return exitCode;
    // The desktop entry's id: a Wayland desktop matches the window to its entry and icon.
    QGuiApplication::setDesktopFileName(kDesktopId);
    // The runtime returns 0 when it fails to start, for instance for lack of memory; nothing has
    // been loaded by then, so there is nothing to undo.
    if (InitCVIRTE(argc, argv) == 0) return -1;
    return RunProgram(options);
}
