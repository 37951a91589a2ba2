// The built program's start-up and shutdown as a process: the command line without a
// display, closing while the handshake runs, and the settings file of a run that found
// no sensor or cannot write beside the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "bench/bench_support.h"
#include "tests/support/program_copy.h"

namespace {

using bench::EmulatorProcess;
using lt::testing::CopyProgramTo;

// Seeds the settings file of the two tests below. One of them compares the file with this text as
// a whole after the run, so it must stay exactly what WriteAll puts on disk.
constexpr const char* kClSettings =
    "[CONNECTION]\nCOM Port = 1\nBAUDRATE = 1\nCOM Device = \"/dev/lt-no-such-adapter\"\n"
    "[HARDWAREINFO]\nHardware-Type = 3\n"
    "[PARA0-CL]\nPower = 77\nEval-Begin = 33\nEval-End = 444\nPara15 = 15\n"
    "[PARA1-CL]\nTrigger-Threshold = 55\nPara4 = 4\num-Slope = 2048\n";

// A file that cannot be opened reads as an empty string. An absence check alone would therefore
// pass on a missing file, so callers pair it with text that must be present.
QString ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

bool WriteAll(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// The program copy in `dir`, offscreen, with its configuration directory in `dir` too.
class ProgramRun {
  public:
    // A constructor cannot use ASSERT, so a failed copy leaves program_ empty and the test has to
    // ask copied() before it starts anything.
    explicit ProgramRun(const QTemporaryDir& dir) : dir_(dir), program_(CopyProgramTo(dir)) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Keeps the run away from the real user's configuration and puts the fallback settings
        // file where configFile() looks for it.
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        process_.setProcessEnvironment(env);
    }

    bool copied() const { return !program_.isEmpty(); }

    // The next start runs as the unprivileged user `uid` (root writes into read-only
    // directories).
    void runAs(uid_t uid) { uid_ = uid; }

    // Starts with `args` and waits until the main window has been painted.
    bool startAndWaitForWindow(QStringList args) {
        // Makes the program print a line beginning with "first-paint", which the return statement
        // below waits for.
        args << "--report-first-paint";
        if (uid_ != 0) {
            const QString id = QString::number(uid_);
            // The "--" ends setpriv's own options, so what follows reaches the program. setpriv
            // replaces itself with the program, so processId() still names the right process for
            // the SIGTERM in close().
            args = QStringList{"--reuid=" + id, "--regid=" + id, "--clear-groups", "--", program_} +
                   args;
            process_.start("setpriv", args);
        } else {
            process_.start(program_, args);
        }
        // Evaluated left to right: up to 3 s to start, then up to 10 s for the first output. A
        // different first line counts as failure.
        return process_.waitForStarted(3000) && process_.waitForReadyRead(10000) &&
               process_.readLine().startsWith("first-paint");
    }

    // Closes the window (SIGTERM does what its close button does); the exit code.
    int close() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        // -1000 (still running after 10 s) and -1001 (crashed) lie outside 0 to 255, so neither
        // can be mistaken for a real exit code.
        if (!process_.waitForFinished(10000)) return -1000;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1001;
    }

    QString configFile() const { return dir_.filePath("config/T-VEK-LT-Zazir/LT-Zazir.ini"); }

  private:
    // Held by reference: the directory must outlive this object, so tests declare it before the
    // ProgramRun.
    const QTemporaryDir& dir_;
    QString program_;
    QProcess process_;
    // 0 means no change of user, not a switch to root.
    uid_t uid_ = 0;
};

TEST(ProgramStartUp, CommandLineWorksWithoutADisplay) {
    struct Case {
        QStringList args;
        int exitCode;
        const char* output;
    };
    const Case cases[] = {
        {{"--help"}, 0, "--device <path>"},
        {{"--version"}, 0, "Version 3.14"},
        {{"--no-such-option"}, 2, "Unknown option"},
    };
    for (const Case& c : cases) {
        QProcess app;
        auto env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too, since an inherited "offscreen" would hide a program that needs
        // a display for these options.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        app.setProcessEnvironment(env);
        app.start(LT_BINARY_DIR "/T-VEK-LT-Zazir", c.args);
        ASSERT_TRUE(app.waitForFinished(10000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << c.args.join(' ').toStdString();
        EXPECT_EQ(app.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
        // Both streams are joined, so the check holds whether the text goes to standard output or
        // to standard error.
        const QString output = app.readAllStandardOutput() + app.readAllStandardError();
        EXPECT_TRUE(output.contains(c.output)) << output.toStdString();
    }
}

TEST(ProgramStartUp, ClosingDuringTheHandshakeEndsInOrder) {
    // The pseudo-terminal opens normally but gets no answers, so the close request arrives while
    // the program is still waiting for the echo.
    EmulatorProcess emulator({"--pty", "--fault", "silent"});
    ASSERT_FALSE(emulator.device().empty());
    QTemporaryDir dir;
    ProgramRun run(dir);
    ASSERT_TRUE(run.copied());
    // The window is painted before the port opens; the silent sensor keeps the echo
    // waiting for 1.5 s.
    ASSERT_TRUE(run.startAndWaitForWindow({"--device", QString::fromStdString(emulator.device())}));
    EXPECT_EQ(run.close(), 0);
    EXPECT_TRUE(ReadAll(dir.filePath("LT-Zazir.ini"))
                    .contains("COM Device = \"" + QString::fromStdString(emulator.device())))
        << "settings written";
}

TEST(ProgramStartUp, RunWithoutASensorKeepsTheSavedClParameters) {
    QTemporaryDir dir;
    ProgramRun run(dir);
    ASSERT_TRUE(run.copied());
    ASSERT_TRUE(WriteAll(dir.filePath("LT-Zazir.ini"), kClSettings));
    ASSERT_TRUE(run.startAndWaitForWindow({}));
    EXPECT_EQ(run.close(), 0);

    const QString written = ReadAll(dir.filePath("LT-Zazir.ini"));
    EXPECT_TRUE(written.contains("Hardware-Type = 3")) << written.toStdString();
    for (const char* kept :
         {"[PARA0-CL]", "Power = 77", "Eval-Begin = 33", "Eval-End = 444", "[PARA1-CL]",
          "Trigger-Threshold = 55", "um-Slope = 2048", "COM Device = \"/dev/lt-no-such-adapter\""})
        EXPECT_TRUE(written.contains(kept)) << kept << "\n" << written.toStdString();
    // The closing bracket matters: "[PARA0]" does not match the "[PARA0-CL]" section that has to
    // be there.
    EXPECT_FALSE(written.contains("[PARA0]")) << written.toStdString();
}

TEST(ProgramStartUp, ReadOnlyProgramDirectoryKeepsItsSettings) {
    QTemporaryDir dir;
    ProgramRun run(dir);
    ASSERT_TRUE(run.copied());
    ASSERT_TRUE(WriteAll(dir.filePath("LT-Zazir.ini"), kClSettings));
    // Created while the parent is still writable; once it is read-only, the program could not add
    // this directory itself.
    ASSERT_TRUE(QDir(dir.path()).mkdir("config"));
    constexpr uid_t kNobody = 65534;
    // Permission bits do not hold root back, so under root the program runs as another user, who
    // must then own the configuration directory to write there.
    if (::geteuid() == 0) {
        run.runAs(kNobody);
        ASSERT_EQ(::chown(qPrintable(dir.filePath("config")), kNobody, kNobody), 0);
    }
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                          QFile::ReadGroup | QFile::ExeGroup;
    // Comes after the copy, the settings and the config directory are in place, because nothing
    // can be added to the directory from here on.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readOnly));
    ASSERT_TRUE(run.startAndWaitForWindow({}));
    const int code = run.close();
    // Write permission returns before the checks, so the temporary directory can be emptied when
    // the test ends.
    QFile::setPermissions(dir.path(), readOnly | QFile::WriteOwner);
    EXPECT_EQ(code, 0);
    // Read from beside the program, written to the user's configuration directory.
    const QString written = ReadAll(run.configFile());
    EXPECT_TRUE(written.contains("Hardware-Type = 3")) << written.toStdString();
    EXPECT_TRUE(written.contains("Eval-End = 444")) << written.toStdString();
    EXPECT_EQ(ReadAll(dir.filePath("LT-Zazir.ini")), kClSettings);
}

}  // namespace
