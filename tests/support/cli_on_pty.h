// lt-cli and the emulator as a script on a production line runs them: the built tool
// against the built emulator on a pseudo-terminal.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

namespace lt::testing {

inline constexpr int kToolTimeoutMs = 60000;

// The emulator on a pseudo-terminal, with its arguments.
class PtyEmulator {
  public:
    explicit PtyEmulator(QStringList args) {
        process_.start(LT_BINARY_DIR "/lt_emulator", QStringList{"--pty"} + args);
        if (!process_.waitForReadyRead(5000)) return;
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        if (line.startsWith("PTY ")) device_ = line.mid(4);
    }
    ~PtyEmulator() {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    const QString& device() const { return device_; }

  private:
    QProcess process_;
    QString device_;
};

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// `input`: a file or terminal for the tool's standard input (none: no input at all).
inline CliResult RunCli(const QStringList& args, const QString& input = QString()) {
    QProcess cli;
    if (!input.isEmpty()) cli.setStandardInputFile(input);
    cli.start(LT_BINARY_DIR "/lt-cli", args);
    CliResult r;
    if (!cli.waitForFinished(kToolTimeoutMs)) {
        cli.kill();
        cli.waitForFinished();
        r.err = "lt-cli did not finish";
        return r;
    }
    r.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    r.out = cli.readAllStandardOutput().toStdString();
    r.err = cli.readAllStandardError().toStdString();
    return r;
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sensor's RAM blocks into a parameter file, with the line `from` changed to `to`;
// false when the get failed or the file has no such line.
inline bool GetWithOneLineChanged(const QString& device, const QString& path,
                                  const QByteArray& from, const QByteArray& to) {
    if (RunCli({"get", "-o", path, "--force", "--device", device}).exitCode != 0) return false;
    QByteArray text = FileBytes(path);
    if (!text.contains(from)) return false;
    text.replace(from, to);
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size();
}

}  // namespace lt::testing
