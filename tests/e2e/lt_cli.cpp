// lt-cli through the real serial stack: the built tool against the built emulator on a
// pseudo-terminal, as a script on a production line would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/startup.h"
#include "connect/handshake.h"
#include "params/linearisation.h"
#include "tests/integration/recorder_fixture.h"
#include "tests/support/cli_on_pty.h"
#include "tests/support/pandas_figures.h"

namespace lt::testing {
namespace {

// Counts newline characters, so a last line without its newline is not counted. The tests that use
// it expect the title line on top of the rows asked for.
int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// GoogleTest builds a fresh fixture for each test, so fixed names such as p.ini and rec.dat cannot
// meet the files of another test.
class LtCli : public ::testing::Test {
  protected:
    // Owns the folder on disk: it is made with the fixture and removed with everything in it when
    // the fixture goes.
    QTemporaryDir dir_;
    // Only joins the name to the folder. Nothing is created, so the path can also stand for a file
    // that must stay missing.
    QString Path(const char* name) const { return dir_.filePath(name); }
};

TEST_F(LtCli, IdentifiesTheSensorAsTextAndJson) {
    PtyEmulator emulator({"--model", "cl"});
    ASSERT_FALSE(emulator.device().isEmpty());
    const CliResult text = RunCli({"identify", "--device", emulator.device()});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The padding is part of the expected text, and the newline ends the value, so a longer one
    // such as 200501 would not pass for 20050 below.
    EXPECT_NE(text.out.find("Series:           T-VEK-LT\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Model code:       20050\n"), std::string::npos) << text.out;

    const CliResult json = RunCli({"identify", "--json", "--device", emulator.device()});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // Text that is no JSON gives a null document and from it an empty object. The checks below
    // then fail on empty strings and zeros instead of crashing.
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_EQ(o["series"].toString(), "T-VEK-LT");
    EXPECT_EQ(o["modelCode"].toInt(), 20050);
    EXPECT_EQ(o["sensorClass"].toInt(), 3);
    EXPECT_EQ(o["positionRange"].toInt(), 2048);
    EXPECT_EQ(o["evaluationModes"].toArray().size(), 3);
    EXPECT_EQ(o["device"].toString(), emulator.device());
}

// get, send --verify and diff in the standard and the CL layout.
TEST_F(LtCli, ParameterFilesGoRoundInBothLayouts) {
    for (const char* model : {"standard", "cl"}) {
        SCOPED_TRACE(model);
        PtyEmulator emulator({"--model", model});
        const QString device = emulator.device();
        const QString file = Path((std::string(model) + ".ini").c_str());
        // Both passes write the same path, so the second finds the file of the first and needs
        // --force. What is left for the checks below is the text read from the EEPROM.
        for (const char* from : {"ram", "eeprom"}) {
            const CliResult get =
                RunCli({"get", "--from", from, "-o", file, "--force", "--device", device});
            ASSERT_EQ(get.exitCode, 0) << get.err;
        }
        const QByteArray got = FileBytes(file);
        // The closing bracket matters: "[PARA0]" is no prefix of "[PARA0-CL]", so a file in the
        // wrong layout fails for either model.
        EXPECT_TRUE(got.startsWith(std::string(model) == "cl" ? "[PARA0-CL]" : "[PARA0]"));
        // With "-" the text goes to standard output and must equal the file byte for byte, so no
        // message may be mixed into it.
        EXPECT_EQ(RunCli({"get", "-o", "-", "--device", device}).out, got.toStdString());

        const CliResult send =
            RunCli({"send", file, "--to", "eeprom", "--verify", "--device", device});
        EXPECT_EQ(send.exitCode, 0) << send.err << send.out;
        // A file that matches gives exit 0 and prints nothing, so a script can go by the exit code
        // alone.
        const CliResult same = RunCli({"diff", file, "--from", "eeprom", "--device", device});
        EXPECT_EQ(same.exitCode, 0) << same.err << same.out;
        EXPECT_EQ(same.out, "");

        QByteArray edited = got;
        // The line end is part of the pattern, so only the value 1 itself is matched and not the
        // start of a longer number. A pattern that is not found changes nothing, which the next
        // assertion catches.
        edited.replace("Eval-Begin = 1\r\n", "Eval-Begin = 7\r\n");
        ASSERT_NE(edited, got);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(edited);
        out.close();
        // The edited file is never sent: the sensor still holds 1 while the file says 7. Exit 3
        // stands for values that differ, apart from 1 for a sensor that fails and 2 for a refusal,
        // as the other tests expect them.
        const CliResult differs = RunCli({"diff", file, "--device", device});
        EXPECT_EQ(differs.exitCode, 3) << differs.err;
        EXPECT_NE(differs.out.find("Eval-Begin: file 7, sensor 1"), std::string::npos)
            << differs.out;
    }
}

TEST_F(LtCli, AVerifyThatReadsBackOtherValuesExitsThree) {
    // With this fault the sensor does not give back what it was sent: Eval-Begin goes out as 1 and
    // is read back as 2. The get before the send still yields 1, which is why the message names 1
    // as the value sent.
    PtyEmulator emulator({"--fault", "change-word=4"});
    const QString file = Path("p.ini");
    ASSERT_EQ(RunCli({"get", "-o", file, "--device", emulator.device()}).exitCode, 0);
    const CliResult send = RunCli({"send", file, "--verify", "--device", emulator.device()});
    EXPECT_EQ(send.exitCode, 3) << send.err;
    EXPECT_EQ(send.out, "[PARA0] Eval-Begin: sent 1, read back 2\n");
}

// One file for every sensor: each keeps the rate it starts at unless the file's is asked
// for, and the command says which went out.
TEST_F(LtCli, SendKeepsTheSensorsBaudRateUnlessTheFilesIsAsked) {
    PtyEmulator emulator({});
    const QString device = emulator.device();
    const QString file = Path("fast.ini");
    ASSERT_TRUE(
        GetWithOneLineChanged(device, file, "RS-232-Baudrate = 1\r\n", "RS-232-Baudrate = 4\r\n"));
    const QByteArray text = FileBytes(file);

    // The order of the cases matters, as both use one sensor. The first must find index 1 still in
    // place and leave it there; the second then stores index 4. The other way round, the first
    // case would find 4 and fail.
    const struct {
        QStringList option;
        const char* said;
        const char* sensorHolds;
    } cases[] = {
        {{}, "lt-cli: Transmission successful - sensor's 19200 baud kept", "RS-232-Baudrate = 1"},
        {{"--file-baudrate"},
         "lt-cli: Transmission successful - file's 115200 baud sent",
         "RS-232-Baudrate = 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // The option is appended to the same command line, so the two runs differ in nothing but
        // --file-baudrate.
        const CliResult send =
            RunCli(QStringList{"send", file, "--verify", "--device", device} + c.option);
        EXPECT_EQ(send.exitCode, 0) << send.err << send.out;
        EXPECT_NE(send.err.find(c.said), std::string::npos) << send.err;
        // Read with no --baud even after index 4 was stored, so the sensor is expected to go on
        // answering at the rate it started with. The line looked for comes from the sensor and not
        // from the file.
        const CliResult get = RunCli({"get", "-o", "-", "--device", device});
        EXPECT_NE(get.out.find(c.sensorHolds), std::string::npos) << get.out;
    }
    EXPECT_EQ(FileBytes(file), text) << "the file is only read";
}

TEST_F(LtCli, MeasurePrintsTheCountAsked) {
    PtyEmulator emulator({"--baud", "115200"});
    // The rate is named on both sides: the emulator runs at 115200, while lt-cli without --baud
    // and without a settings file tries 19200.
    const CliResult r =
        RunCli({"measure", "-n", "25", "--csv", "--baud", "115200", "--device", emulator.device()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 25 measurements and the title line make 26.
    EXPECT_EQ(CountLines(r.out), 26) << r.out;
    // rfind with position 0 can match only at the very start, so this is a test for a prefix; a
    // match further on gives npos.
    EXPECT_EQ(r.out.rfind("time [s],value,calibrated value [mm],", 0), 0u) << r.out;
}

// The tolerance is relative for figures above 1 in size and absolute below: a wanted 2000 allows
// 2e-6, a wanted 0.5 allows 1e-9. The lower bound of 1 keeps a wanted 0 from demanding exact
// equality.
void ExpectFigure(const QJsonValue& got, double want, const std::string& what) {
    ASSERT_TRUE(got.isDouble()) << what;
    EXPECT_LE(std::fabs(got.toDouble() - want), 1e-9 * std::max(std::fabs(want), 1.0)) << what;
}

// Compares one series of a JSON summary figure by figure. ColumnFigures has no range in use here,
// so it is worked out as max less min.
void ExpectSeries(const QJsonObject& got, const ColumnFigures& want, const std::string& what) {
    ExpectFigure(got["mean"], want.mean, what + " mean");
    ExpectFigure(got["s"], want.s, what + " s");
    ExpectFigure(got["min"], want.min, what + " min");
    ExpectFigure(got["max"], want.max, what + " max");
    ExpectFigure(got["range"], want.max - want.min, what + " range");
}

// A recording of 200 rows in mode 0, then the figures of the file as pandas has them.
TEST_F(LtCli, StatsOfARecordingAgreeWithPandas) {
    PtyEmulator emulator({"--baud", "115200"});
    const QString file = Path("rec.dat");
    // An interval of 0 sets no pause between the samples, which keeps the 200 rows short in time.
    const CliResult record =
        RunCli({"record", "-o", file, "--mode", "0", "--samples", "200", "--interval", "0",
                "--baud", "115200", "--device", emulator.device()});
    ASSERT_EQ(record.exitCode, 0) << record.err;
    const PandasFigures pandas = PandasRecordFigures(file.toStdString());
    ASSERT_TRUE(pandas.read) << pandas.output;
    // Rows with an object and rows without one must add up to the samples asked for; a row that
    // was lost or counted twice would show here before any figure is compared.
    ASSERT_EQ(pandas.found + pandas.noObject, 200u);

    // The band from 1000 to 3000 is what the two capability figures below are worked out from.
    const CliResult stats = RunCli({"stats", file, "--json", "--lsl", "1000", "--usl", "3000"});
    ASSERT_EQ(stats.exitCode, 0) << stats.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(stats.out)).object();
    EXPECT_EQ(o["n"].toInteger(), static_cast<qint64>(pandas.found));
    EXPECT_EQ(o["noObject"].toInteger(), static_cast<qint64>(pandas.noObject));
    ExpectSeries(o["pixel"].toObject(), pandas.positions, "pixel");
    ExpectSeries(o["mm"].toObject(), pandas.millimetres, "mm");
    // Cp is the width of the band over six standard deviations, here 3000 - 1000 = 2000 over 6 s.
    // With s = 100 it would be 3.33.
    ExpectFigure(o["cp"], 2000.0 / (6 * pandas.positions.s), "Cp");
    // Cpk takes the distance from the mean to the nearer limit over three standard deviations.
    // With a mean of 2100 and s = 100 the distances are 900 and 1100, so Cpk is 900 / 300 = 3.
    ExpectFigure(o["cpk"],
                 std::min(3000.0 - pandas.positions.mean, pandas.positions.mean - 1000.0) /
                     (3 * pandas.positions.s),
                 "Cpk");

    // Without a band: no share, no Cp, no Cpk; as text the same figures.
    const CliResult text = RunCli({"stats", file});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("statistics: " + std::to_string(pandas.found) + " values"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("no band: no share inside, no Cp, no Cpk"), std::string::npos);

    const QString notRecord = Path("para.ini");
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement. An empty file is left, which stats must refuse as no record.
    QFile(notRecord).open(QIODevice::WriteOnly);
    // Four ways to be refused: a file that is missing, one that holds no record, a lower limit
    // without an upper one, and no file name at all.
    for (const QStringList& args :
         {QStringList{"stats", Path("missing.dat")}, QStringList{"stats", notRecord},
          QStringList{"stats", file, "--lsl", "5"}, QStringList{"stats"}}) {
        const CliResult refused = RunCli(args);
        EXPECT_EQ(refused.exitCode, 2) << args.join(' ').toStdString() << refused.err;
    }
}

// measure --stats --json: the summary is the last line and agrees with the lines before.
TEST_F(LtCli, MeasureStatsAgreeWithItsOwnLines) {
    PtyEmulator emulator({"--baud", "115200"});
    const CliResult r = RunCli({"measure", "--count", "200", "--stats", "--json", "--baud",
                                "115200", "--device", emulator.device()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The trailing newline is trimmed first, as split would otherwise add an empty entry. 200
    // measurements and the summary then make 201.
    QList<QByteArray> lines = QByteArray::fromStdString(r.out).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 201);
    // takeLast also removes the summary from the list, so the loop below sees nothing but
    // measurements.
    const QJsonObject summary =
        QJsonDocument::fromJson(lines.takeLast()).object()["summary"].toObject();
    std::vector<double> values, millimetres;
    int none = 0;
    for (const QByteArray& line : lines) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // A line with no edges holds no object. It is counted apart and its values stay out of
        // both series, as the summary is expected to do with them.
        if (o["edges"].toInt() == 0) {
            ++none;
            continue;
        }
        values.push_back(o["value"].toDouble());
        millimetres.push_back(o["calibratedValue"].toDouble());
    }
    // Works the figures out from the stored values in two passes: the mean first, then the squared
    // distances from it. The divisor is n - 1, the sample standard deviation, so at least two
    // values are needed. For 1, 2, 3 the mean is 2, the squares add up to 2 and s is 1.
    const auto twoPass = [](const std::vector<double>& v) {
        ColumnFigures c;
        double sum = 0, squares = 0;
        for (double x : v) sum += x;
        c.mean = sum / v.size();
        for (double x : v) squares += (x - c.mean) * (x - c.mean);
        c.s = std::sqrt(squares / (v.size() - 1));
        c.min = *std::min_element(v.begin(), v.end());
        c.max = *std::max_element(v.begin(), v.end());
        return c;
    };
    EXPECT_EQ(summary["n"].toInteger(), static_cast<qint64>(values.size()));
    EXPECT_EQ(summary["noObject"].toInteger(), none);
    ExpectSeries(summary["pixel"].toObject(), twoPass(values), "pixel");
    ExpectSeries(summary["mm"].toObject(), twoPass(millimetres), "mm");
    // No limits are given on the command line, yet the summary must carry a band.
    EXPECT_TRUE(summary["band"].isObject());

    // As text, the summary goes to standard error and the lines stay as they were.
    const CliResult text = RunCli({"measure", "--count", "20", "--stats", "--csv", "--baud",
                                   "115200", "--device", emulator.device()});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // 20 measurements and the title line. A summary written to standard output by mistake would
    // raise the count.
    EXPECT_EQ(CountLines(text.out), 21);
    EXPECT_NE(text.err.find("statistics: "), std::string::npos) << text.err;
    EXPECT_NE(text.err.find("Cpk"), std::string::npos) << text.err;
}

TEST_F(LtCli, CtrlCDuringARecordingKeepsEveryRow) {
    PtyEmulator emulator({"--baud", "115200"});
    const QString file = Path("rec.dat");
    // Started by hand and not through RunCli, which hands back a finished result: the signal has
    // to arrive while the recording still runs.
    QProcess cli;
    // 32000 samples at 0.01 s would take 320 s, far longer than this test waits, so the recording
    // can only end by the signal.
    cli.start(LT_BINARY_DIR "/lt-cli", {"record", "-o", file, "--samples", "32000", "--interval",
                                        "0.01", "--baud", "115200", "--device", emulator.device()});
    ASSERT_TRUE(cli.waitForStarted());
    // Waits until the file holds 20 lines, that is 7 of header and 13 rows, looking every 50 ms
    // for about 5 s at most. If the time runs out, the signal is sent all the same and the row
    // count below decides.
    for (int i = 0; i < 100 && FileBytes(file).count('\n') < 20; ++i) QThread::msleep(50);
    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(10000));
    // An interrupted recording counts as a success, so a script that stops it with SIGINT sees
    // exit 0.
    EXPECT_EQ(cli.exitCode(), 0);
    const std::string err = cli.readAllStandardError().toStdString();
    const QByteArray bytes = FileBytes(file);
    // The file must end with a complete line: the interrupt may not cut a row in two.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const int rows = static_cast<int>(bytes.count('\n')) - 7;  // six header lines, the titles
    // The wait above saw 13 rows in the file, so more than 10 must be there if none was lost on
    // the way out.
    EXPECT_GT(rows, 10);
    // The number in the message is compared with the rows counted in the file itself, so rows that
    // were reported but not written would show.
    EXPECT_NE(
        err.find("Data-Recorder stopped! " + std::to_string(rows) + " rows in the data-file."),
        std::string::npos)
        << err;
}

// Help ends the command at once: nothing is opened, nothing is written.
TEST_F(LtCli, EveryCommandHasItsHelp) {
    const CliResult help = RunCli({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    // The text "Commands:\n" is 10 characters long, so the list begins right behind it.
    const std::string list = help.out.substr(help.out.find("Commands:\n") + 10);
    int commands = 0;
    // The commands are taken from the help itself, so a new one is tried here without being named.
    // The list ends at the first line that is not indented by two spaces.
    for (const QString& line : QString::fromStdString(list).split('\n')) {
        if (!line.startsWith("  ")) break;
        const QString command = line.trimmed().section(' ', 0, 0);
        const CliResult r = RunCli({command, "--help"});
        EXPECT_EQ(r.exitCode, 0) << command.toStdString() << r.err;
        // The space after the name is part of the prefix, so the usage line of a longer command
        // that starts the same way does not pass.
        EXPECT_EQ(r.out.rfind("Usage: lt-cli " + command.toStdString() + " ", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
        if (r.out.find("--output") != std::string::npos) {
            // Help must win over an output file given beside it. Every command tried gets the same
            // path, and the check after the loop finds out whether one of them created it.
            const CliResult withFile = RunCli({command, "-o", Path("never-written"), "--help"});
            EXPECT_EQ(withFile.exitCode, 0) << command.toStdString() << withFile.err;
        }
        ++commands;
    }
    // A fixed count, so that a list that was not found or was cut short fails here instead of
    // passing with nothing tried. It has to change when a command is added or removed.
    EXPECT_EQ(commands, 18);
    EXPECT_FALSE(QFile::exists(Path("never-written")));
}

TEST_F(LtCli, RefusesWhatItCannotDoWithExitTwo) {
    // Each entry is one command line with a piece of the reason that must stand on standard error.
    // Most use --simulate, so that no sensor has to be there and the refusal comes from the
    // arguments.
    const struct {
        QStringList args;
        const char* reason;
    } cases[] = {
        {{"identify", "--device", "/dev/lt-cli-no-such-device"}, "No such file or directory"},
        {{"nonesuch"}, "unknown command"},
        {{"get", "--simulate"}, "-o FILE is needed"},
        {{"identify", "--baud", "12345", "--simulate"}, "--baud takes"},
        {{"identify", "--simulate", "--device", "/dev/null"}, "exclude each other"},
        {{"send", "/nonexistent/p.ini", "--simulate"}, "no such parameter file"},
        {{"record", "-o", "x.dat", "--mode", "4", "--simulate"}, "--mode takes 0 to 3"},
        {{"publish", "--simulate"}, "--mqtt HOST[:PORT] is needed"},
        {{"publish", "--mqtt", "localhost:0", "--simulate"}, "--mqtt wants HOST or HOST:PORT"},
        {{"publish", "--mqtt", "localhost", "--id", "a/b", "--simulate"}, "--id takes one topic"},
        {{"publish", "--mqtt", "localhost", "--topic-root", "lt/#", "--simulate"}, "--topic-root"},
        {{"publish", "--mqtt", "localhost", "--mqtt-cert", "c.pem", "--simulate"}, "go together"},
        {{"publish", "--mqtt", "localhost", "--mqtt-password-file", "/nonexistent/pw",
          "--simulate"},
         "the password file cannot be read"},
        {{"publish", "--mqtt", "localhost", "--rate", "0", "--simulate"}, "--rate takes"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.args);
        // A device that does not exist gives 2 here like a wrong argument; exit 1 is what a line
        // that opens but does not answer gives.
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

// `get -o` through a link onto a FIFO or a device node: refused, and the node stays (the
// device is a private node in the test's folder, made only where mknod is allowed).
TEST_F(LtCli, GetNeverReplacesADeviceNodeOrFifo) {
    ASSERT_EQ(::mkfifo(Path("fifo").toLocal8Bit().constData(), 0600), 0);
    QStringList nodes{"fifo"};
    // Making a device node takes a privilege that an ordinary user lacks. A failure is no error of
    // the test: the list then holds the FIFO alone.
    if (::mknod(Path("device").toLocal8Bit().constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        nodes << "device";
    for (const QString& node : nodes) {
        SCOPED_TRACE(node.toStdString());
        const QString link = dir_.filePath("link-to-" + node + ".ini");
        ASSERT_TRUE(QFile::link(dir_.filePath(node), link));
        // With --force the question of overwriting is settled, so the refusal must come from what
        // the link leads to.
        const CliResult r = RunCli({"get", "-o", link, "--force", "--simulate"});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("Parameter saving to file failed!"), std::string::npos) << r.err;
        struct stat status {};
        // The node is looked at by its own name, and lstat follows no link. Had the save put a new
        // file in its place, a regular file would be found here.
        ASSERT_EQ(::lstat(dir_.filePath(node).toLocal8Bit().constData(), &status), 0);
        EXPECT_FALSE(S_ISREG(status.st_mode)) << "the node was replaced by a file";
    }
}

// A terminal for lt-cli's standard input, on which the user's answer is typed.
class Terminal {
  public:
    // Any step that fails returns early and leaves the path empty, which is how the test sees that
    // there is no terminal.
    Terminal() {
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        // ptsname returns a buffer that the next call may overwrite, so the name is copied into a
        // QString.
        path_ = QString::fromLocal8Bit(::ptsname(master_));
        user_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);  // keeps the line open
    }
    // A descriptor that was never opened is still -1 and is passed over, so a constructor that
    // gave up half-way is cleaned up as well.
    ~Terminal() {
        if (user_ >= 0) ::close(user_);
        if (master_ >= 0) ::close(master_);
    }
    const QString& path() const { return path_; }
    // Bytes written to the master side arrive on the other side as typed input and wait there, so
    // the answer can be given before lt-cli starts. A write of fewer bytes counts as a failure.
    bool Type(const std::string& line) {
        return ::write(master_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }

  private:
    int master_ = -1;
    int user_ = -1;
    QString path_;
};

// get -o and record replace an existing file only when told: asked on a terminal,
// --force in a script; a file that is kept keeps its bytes.
TEST_F(LtCli, OverwritesAFileOnlyWhenTheUserSaysSo) {
    PtyEmulator emulator({"--baud", "115200"});
    const QString device = emulator.device();
    const struct {
        const char* command;
        QStringList args;
    } commands[] = {
        {"get", {"get"}},
        {"record", {"record", "--samples", "2", "--interval", "0"}},
    };
    // Without a terminal only --force replaces the file; on a terminal only the typed y does.
    // Enter alone must keep it, as the capital N in the prompt promises. In the case "terminal no"
    // the next message follows the prompt on the same line, because the echo of the typed newline
    // goes to the terminal and not to standard error.
    const struct {
        const char* how;
        bool terminal;
        const char* typed;
        bool force;
        bool replaced;
        const char* said;
    } cases[] = {
        {"script", false, "", false, false, "already exists (--force overwrites it)"},
        {"script --force", false, "", true, true, ""},
        {"terminal no", true, "n\n", false, false, "overwrite? [y/N] lt-cli: "},
        {"terminal enter", true, "\n", false, false, "kept, nothing written"},
        {"terminal yes", true, "y\n", false, true, "overwrite? [y/N] "},
    };
    for (const auto& command : commands) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(command.command) + ", " + c.how);
            const QString file = Path("existing");
            QFile::remove(file);
            {
                // The inner block closes the file before lt-cli runs, so its bytes are on disk and
                // every case starts from the same content.
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("kept\n");
            }
            Terminal terminal;
            ASSERT_FALSE(terminal.path().isEmpty());
            if (c.terminal) {
                ASSERT_TRUE(terminal.Type(c.typed));
            }
            QStringList args =
                command.args + QStringList{"-o", file, "--baud", "115200", "--device", device};
            if (c.force) args << "--force";
            // The terminal is made in every case but handed over only where the case asks for one;
            // a script gets the null string instead.
            const CliResult r = RunCli(args, c.terminal ? terminal.path() : QString());
            EXPECT_EQ(r.exitCode, c.replaced ? 0 : 2) << r.err;
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
            // Checks both directions at once: a refused command must leave the bytes as they were,
            // and an allowed one must have changed them.
            EXPECT_EQ(FileBytes(file) == "kept\n", !c.replaced);
        }
    }
}

// Files that hold no parameters of the sensor (empty, binary, without a section of its
// layout) and things that are no file are refused with exit 2 and the reason, never
// taken as a file that matches.
TEST_F(LtCli, RefusesFilesThatHoldNoParameters) {
    QFile(Path("empty.ini")).open(QIODevice::WriteOnly);
    {
        QFile binary(Path("binary.ini"));
        ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
        // The length is given because the first byte is a zero: without it the text would end
        // there and the file would be empty. The seven bytes are 00, ff, 01, the equals sign, 02
        // and the line end.
        binary.write(QByteArray("\x00\xff\x01=\x02\r\n", 7));
        QFile other(Path("other.ini"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        // Well-formed, with a section, a key and a value, but the section is none of the sensor's.
        other.write("[NOTES]\r\nPower = 700\r\n");
    }
    // Opening a FIFO for reading normally waits until somebody writes to it, so a command that did
    // not look at the file type first could hang here.
    ASSERT_EQ(::mkfifo(Path("fifo.ini").toLocal8Bit().constData(), 0600), 0);
    const struct {
        QStringList args;
        const char* reason;
    } cases[] = {
        {{"send", Path("empty.ini"), "--verify"}, "holds no parameters of this sensor"},
        {{"diff", Path("empty.ini")}, "holds no parameters of this sensor"},
        {{"diff", Path("binary.ini")}, "holds no parameters of this sensor"},
        {{"send", Path("other.ini"), "--to", "eeprom"}, "holds no parameters of this sensor"},
        {{"diff", Path("fifo.ini")}, "not a regular file"},
        {{"xflash", Path("fifo.ini")}, "not a regular file"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.args + QStringList{"--simulate"});
        // For diff the code matters most: an empty file has no value that differs, and exit 0
        // would report it as a match.
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

// A silent sensor and a late one both exit 1 with the time-out, and the reason tells
// them apart: a late echo is a slow line, not another rate.
TEST_F(LtCli, ASilentSensorExitsOneWithTheStatusText) {
    const struct {
        const char* fault;
        const char* reason;
    } cases[] = {{"silent", "no answer at 19200 baud"},
                 {"late=2.0", "the sensor answers, but later than the time-out"}};
    for (const auto& c : cases) {
        // Each case gets an emulator of its own, as the fault is set when it starts.
        PtyEmulator emulator({"--fault", c.fault});
        const CliResult r = RunCli({"identify", "--device", emulator.device()});
        EXPECT_EQ(r.exitCode, 1) << c.fault;
        EXPECT_NE(r.err.find("Timeout"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        // The advice to search the other rates is expected in both cases, even where the reason
        // already says that the sensor answers late.
        const std::string hint = emulator.device().toStdString() +
                                 " did not answer in time at 19200 baud: 'lt-cli search --device " +
                                 emulator.device().toStdString() + "' tries every rate";
        EXPECT_NE(r.err.find(hint), std::string::npos) << r.err;
    }
}

// One sensor through the other commands, as a commissioning script would run them.
TEST_F(LtCli, TeachesResetsFetchesProfilesAndChangesTheRate) {
    PtyEmulator emulator({});
    const QString device = emulator.device();
    const CliResult teach = RunCli({"teach", "--device", device});
    EXPECT_EQ(teach.exitCode, 0) << teach.err;
    EXPECT_EQ(teach.out.rfind("Teach value: ", 0), 0u) << teach.out;
    // No --baud from here down to the rate change: the sensor still runs at the rate it started
    // with.
    EXPECT_EQ(RunCli({"reset-maxmin", "--device", device}).exitCode, 0);

    const CliResult video = RunCli({"video", "-o", "-", "--device", device});
    EXPECT_EQ(video.exitCode, 0) << video.err;
    // 256 pixels and the title line.
    EXPECT_EQ(CountLines(video.out), 257);
    // The window's graph export: the same columns under the same titles.
    EXPECT_EQ(video.out.rfind("CCD line [pixel],intensity [counts],threshold [counts]\r\n", 0), 0u);

    // DATA is offered from trigger mode 3 on, and the refusal says so.
    const CliResult hidden = RunCli({"data", "-o", "-", "--device", device});
    // Exit 1 and not 2: the command line is right, it is the state of the sensor that rules the
    // command out.
    EXPECT_EQ(hidden.exitCode, 1);
    EXPECT_NE(hidden.err.find("from Trigger-Mode 3 on; the sensor holds Trigger-Mode 0"),
              std::string::npos)
        << hidden.err;
    const QString file = Path("p.ini");
    ASSERT_EQ(RunCli({"get", "-o", file, "--device", device}).exitCode, 0);
    QByteArray text = FileBytes(file);
    // The refusal above named Trigger-Mode 0, so that is the line to change. If it were not found,
    // the file would go out unchanged and the data command below would be refused again.
    text.replace("Trigger-Mode = 0\r\n", "Trigger-Mode = 3\r\n");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
    out.close();
    ASSERT_EQ(RunCli({"send", file, "--device", device}).exitCode, 0);
    const CliResult data = RunCli({"data", "-o", Path("data.csv"), "--device", device});
    EXPECT_EQ(data.exitCode, 0) << data.err;
    EXPECT_EQ(FileBytes(Path("data.csv")).count('\n'), 257);
    EXPECT_TRUE(FileBytes(Path("data.csv"))
                    .startsWith("trigger-buffer index,value [pixel],trigger threshold [pixel],"
                                "tolerance 1 [pixel],tolerance 2 [pixel],teach value [pixel]\r\n"));

    // Comes last on purpose: after it the sensor no longer answers commands that are sent without
    // --baud.
    const CliResult baud = RunCli({"baud", "115200", "--device", device});
    EXPECT_EQ(baud.exitCode, 0) << baud.err;
    EXPECT_EQ(baud.out, "Baud rate: 115200\n");
    // The two identify runs together prove the change on the line and not just in the message: the
    // new rate gets an answer, the old one gets none.
    EXPECT_EQ(RunCli({"identify", "--baud", "115200", "--device", device}).exitCode, 0);
    EXPECT_EQ(RunCli({"identify", "--device", device}).exitCode, 1);  // no longer at 19200
}

// Without connection options the window's settings file beside the program chooses, and
// lt-cli leaves the file as it was.
TEST_F(LtCli, TakesTheConnectionFromTheSettingsFile) {
    PtyEmulator emulator({"--baud", "38400"});
    const QString program = Path("lt-cli");
    // The settings file is looked for beside the program, so a copy of the program goes into the
    // test's folder, where the test can write one. QFile::copy takes the permissions along, so the
    // copy can be run.
    ASSERT_TRUE(QFile::copy(LT_BINARY_DIR "/lt-cli", program));
    // The emulator runs at 38400 and the file says BAUDRATE = 2, so the answer can only come if
    // that entry is an index into the rates and is used in place of 19200.
    const QByteArray settings =
        "[CONNECTION]\r\nPort = 1\r\nBAUDRATE = 2\r\nCOM Device = " + emulator.device().toUtf8() +
        "\r\n";
    QFile file(Path("LT-Zazir.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", Path("config"));  // no newer copy of the settings there
    cli.setProcessEnvironment(env);
    // Neither --device nor --baud: both have to come from the file.
    cli.start(program, {"identify"});
    ASSERT_TRUE(cli.waitForFinished(kToolTimeoutMs));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_NE(cli.readAllStandardOutput().indexOf("at 38400 baud"), -1);
    EXPECT_EQ(FileBytes(Path("LT-Zazir.ini")), settings);
}

TEST_F(LtCli, SearchFindsTheRateAndTcpReachesABridge) {
    // A rate that is not the first one tried, so the search has to pass over several that get no
    // answer before it succeeds.
    PtyEmulator emulator({"--baud", "57600"});
    const CliResult found = RunCli({"search", "--device", emulator.device()});
    ASSERT_EQ(found.exitCode, 0) << found.err;
    // Standard output holds only the device and the rate, so a script can split the line at the
    // blank; the progress goes to standard error.
    EXPECT_EQ(found.out, emulator.device().toStdString() + " 57600\n");
    // What it tried, on standard error: the stored rate first, then the others in turn.
    const std::string device = emulator.device().toStdString();
    EXPECT_EQ(found.err, "lt-cli: " + device + ": no answer at 19200, 9600, 38400 baud\n" +
                             "lt-cli: " + device + " answered at 57600 baud\n");
    const CliResult missing = RunCli({"search", "--device", "/dev/lt-cli-no-such-device"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("/dev/lt-cli-no-such-device does not open: "), std::string::npos)
        << missing.err;

    QProcess bridge;
    // Port 0 lets the system pick a free one, so test runs side by side do not collide. The
    // emulator names the address it got on its first line.
    bridge.start(LT_BINARY_DIR "/lt_emulator", {"--tcp", "0", "--model", "hs"});
    ASSERT_TRUE(bridge.waitForReadyRead(5000));
    const QString endpoint = QString::fromUtf8(bridge.readLine()).trimmed();
    ASSERT_TRUE(endpoint.startsWith("TCP ")) << endpoint.toStdString();
    // The first four characters are "TCP " and are cut off; the rest is the address for --tcp.
    const CliResult identified = RunCli({"identify", "--json", "--tcp", endpoint.mid(4)});
    // The emulator is stopped before the assertion, since a failed one leaves the test at once.
    bridge.terminate();
    bridge.waitForFinished(3000);
    ASSERT_EQ(identified.exitCode, 0) << identified.err;
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(identified.out))
                  .object()["series"]
                  .toString(),
              "T-VEK-LT");
}

// Reads a record file as the README shows (names given, the seven header lines skipped)
// and its CSV from lt-cli convert, and prints what pandas made of them: the CSV's
// columns, its row count, whether its values equal the record file's, whether the time
// column holds times, and its first time.
constexpr const char* kReadBothBack = R"(
import sys
import pandas as pd
names = ["M-VALUE", "E-LEFT", "E-RIGHT", "EDGES", "M-VAL[\u00b5m]"]
record = pd.read_csv(sys.argv[1], sep="\t", skiprows=7, header=None, names=names,
                     encoding="latin-1")
csv = pd.read_csv(sys.argv[2])
print("|".join(csv.columns))
print(len(csv))
print(csv[names].equals(record))
print(csv["time [s]"].notna().all() and len(csv) > 0)
print(csv["time [s]"].iloc[0] if len(csv) else "-")
)";

// Standard error is appended, so a Python traceback lands in the compared text and shows in the
// failure message. A run over 60 s gives a text that matches no expected result.
std::string RunPython(const QStringList& args) {
    QProcess python;
    python.start("/usr/bin/python3", QStringList{"-c", kReadBothBack} + args);
    if (!python.waitForFinished(60000)) return "python did not finish";
    return (python.readAllStandardOutput() + python.readAllStandardError()).toStdString();
}

// A recording in each RS-232 mode, converted and read back by pandas with every column
// named; the time column only where the PC asked at the increment (mode 0), since the
// header's increment is not the rows' pace in the others. Mode 2 records no rows: the
// sensor sends none in that mode.
TEST_F(LtCli, ConvertsARecordingOfEachModeIntoNamedColumnsForPandas) {
    // In mode 0 the first row bears one increment, 0.02, and not 0. With no rows the script prints
    // False for the time column, as it also asks for a length above 0, and "-" in place of a first
    // time.
    const struct {
        int mode;
        int rows;  // at least
        const char* timed;
        const char* firstTime;
    } cases[] = {{0, 5, "True", "0.02"},
                 {1, 3, "False", "nan"},
                 {2, 0, "False", "-"},
                 {3, 3, "False", "nan"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        PtyEmulator emulator({"--baud", "115200"});
        const QString record = Path(("mode" + std::to_string(c.mode) + ".dat").c_str());
        const QString csv = Path(("mode" + std::to_string(c.mode) + ".csv").c_str());
        const QStringList args{
            "record",    "-o",       record,           "--mode", QString::number(c.mode),
            "--samples", "5",        "--interval",     "0.02",   "--baud",
            "115200",    "--device", emulator.device()};
        // Mode 0 ends by itself after its 5 samples, so the plain call will do.
        if (c.mode == 0) {
            const CliResult r = RunCli(args);
            ASSERT_EQ(r.exitCode, 0) << r.err;
        } else {
            // The sensor sends on its own until Ctrl+C.
            QProcess cli;
            cli.start(LT_BINARY_DIR "/lt-cli", args);
            ASSERT_TRUE(cli.waitForStarted());
            // Waits for the seven header lines and the least number of rows: for modes 1 and 3
            // that is 10 lines, for mode 2 the header alone. After about 5 s it goes on in any
            // case, and the row check below decides.
            for (int i = 0; i < 100 && FileBytes(record).count('\n') < 7 + c.rows; ++i)
                QThread::msleep(50);
            if (c.rows == 0) QThread::msleep(500);  // none come
            ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
            ASSERT_TRUE(cli.waitForFinished(10000));
        }
        // The rows really written, which may be more than the least number; pandas must find
        // exactly as many in the CSV.
        const int rows = static_cast<int>(FileBytes(record).count('\n')) - 7;
        ASSERT_GE(rows, c.rows);

        const CliResult converted = RunCli({"convert", record, "-o", csv});
        ASSERT_EQ(converted.exitCode, 0) << converted.err;
        // Compares two truth values, so the notice must appear in modes 1 to 3 and must be absent
        // in mode 0.
        EXPECT_EQ(converted.err.find("the time column stays empty") != std::string::npos,
                  c.mode != 0)
            << converted.err;
        // The micro sign is two bytes here because the CSV is UTF-8, while the script reads the
        // record file as Latin-1. For 5 rows in mode 0 the lines after the titles are 5, True,
        // True and 0.02.
        EXPECT_EQ(RunPython({record, csv}),
                  "time [s]|M-VALUE|E-LEFT|E-RIGHT|EDGES|M-VAL[\xC2\xB5m]\n" +
                      std::to_string(rows) + "\nTrue\n" + c.timed + "\n" + c.firstTime + "\n");
    }
    // Not a record file, or one with a wrong line: refused as lt-cli stats refuses it,
    // naming the first line that is wrong and what it holds; nothing written.
    QByteArray spoilt = FileBytes(Path("mode0.dat"));
    const qsizetype samples = spoilt.indexOf("Number of Samples:");
    // Replaces the line up to but not including its newline. The carriage return before it is part
    // of what is cut out, so the new text brings its own and the line end stays as it was.
    spoilt.replace(samples, spoilt.indexOf('\n', samples) - samples, "Number of Samples:\tmany\r");
    QFile spoiltFile(Path("spoilt.dat"));
    ASSERT_TRUE(spoiltFile.open(QIODevice::WriteOnly));
    spoiltFile.write(spoilt);
    spoiltFile.close();
    const struct {
        const char* file;
        std::string message;
    } refusals[] = {
        {"mode0.csv",
         " is no record file: line 1 must hold \"Date:\" and a text, it reads "
         "\"time [s],"},
        {"spoilt.dat",
         " is no record file: line 4 must hold \"Number of Samples:\" and a "
         "number, it reads \"Number of Samples: many\".\n"},
        {"missing.dat", " (no regular file of at most 16 MB)\n"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.file);
        const QString file = Path(c.file);
        // All three cases aim at the same output path, which must still not exist after each of
        // them.
        const CliResult refused = RunCli({"convert", file, "-o", Path("again.csv")});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(refused.err.find(file.toStdString() + c.message), std::string::npos)
            << refused.err;
        EXPECT_FALSE(QFile::exists(Path("again.csv")));
        // Both commands must give the same text to the byte, so the message may not name the
        // command that refused.
        EXPECT_EQ(RunCli({"stats", file}).err, refused.err);
    }
}

// The window's recorder and lt-cli's, on the same still sensor with the same date and
// time: the same file, byte for byte.
class LtCliRecorder : public RecorderTest {};

// The emulated sensor is held still so that two recordings made one after the other can hold the
// same values. The window records first, then lt-cli with the same settings on the same device.
TEST_F(LtCliRecorder, RecordsTheSameBytesAsTheWindow) {
    PtyEmulator emulator({"--still", "--baud", "115200"});
    ASSERT_FALSE(emulator.device().isEmpty());
    UseRealClock();
    ASSERT_TRUE(LoadAllPanels());
    InitGlobals();
    recordFilePath = RecordFile();
    SetComDevice(connection.comPort, emulator.device().toStdString());
    // Index 4 stands for 115200 baud, the rate the emulator was started with.
    connection.baudIndex = 4;
    ASSERT_EQ(OpenSensorPort(connection.comPort, connection.baudIndex), 0) << statusText;
    ConnectAndIdentify(connection.comPort);
    // Mode 0, an increment of 0.05 s and 8 samples; the command line below must give the same
    // three values or the files differ.
    SetSampling(0, 0.05, 8);
    PressStart();
    ASSERT_EQ(stopRequest, kRecordCompleted) << statusText;
    // The window gives up the port before lt-cli opens the same device, so that two readers do not
    // take each other's bytes.
    CloseCom(connection.comPort);

    const QString cliFile = QString::fromStdString(TempDir() + "/cli.dat");
    // The header holds a date and a time, so lt-cli is given the fixture's instead of the current
    // ones; otherwise the two files would differ there.
    const CliResult r =
        RunCli({"record", "-o", cliFile, "--mode", "0", "--samples", "8", "--interval", "0.05",
                "--recorder-clock", QString(kRecordDate) + "," + kRecordTime, "--baud", "115200",
                "--device", emulator.device()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QByteArray window = FileBytes(QString::fromStdString(RecordFile()));
    // 8 rows and 7 header lines. Checked on its own, since two files that are equally incomplete
    // would pass the comparison that follows.
    EXPECT_EQ(window.count('\n'), 8 + 7);
    EXPECT_EQ(FileBytes(cliFile), window);
}

// The frames a sensor received, one hex line each, from the emulator's log; only those of
// the X-FLASH write (commands 101 and 102).
std::vector<std::string> XFlashFrames(const QString& log) {
    std::vector<std::string> frames;
    for (const QByteArray& line : FileBytes(log).split('\n'))
        if (line.startsWith("00 55 00 65") || line.startsWith("00 55 00 66"))
            frames.push_back(line.toStdString());
    return frames;
}

TEST_F(LtCliRecorder, WritesTheSameXFlashFramesAsTheWindow) {
    const QString table = QString::fromStdString(TempDir() + "/XF-LINEAR.DAT");
    {
        QFile f(table);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 2048 lines with the values 0, 3, 6 and so on. The last is 3 * 2047 = 6141, well below
        // 65536, so the remainder changes nothing and each value occurs once.
        for (int i = 0; i < 2048; ++i) f.write(QByteArray::number(3 * i % 65536) + "\r\n");
    }
    const QString windowLog = QString::fromStdString(TempDir() + "/window.log");
    const QString cliLog = QString::fromStdString(TempDir() + "/cli.log");
    {
        // This emulator lives only in the block. lt-cli gets a new one with a log of its own, so
        // both writes start from a sensor in the same state.
        PtyEmulator emulator({"--log", windowLog, "--baud", "115200"});
        UseRealClock();
        ASSERT_TRUE(LoadAllPanels());
        InitGlobals();
        SetComDevice(connection.comPort, emulator.device().toStdString());
        connection.baudIndex = 4;
        ASSERT_EQ(OpenSensorPort(connection.comPort, connection.baudIndex), 0) << statusText;
        ConnectAndIdentify(connection.comPort);
        // The answers are queued before the call because it asks while it runs, and they are used
        // up in the order of its questions: first the file, then the consent to erase.
        QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, table.toStdString()});
        QueuePopupAnswer({1, ""});  // yes, the sensor's table may be erased
        WriteXFLASH(panelCalib, CALIB_WriteXFLASH, EVENT_COMMIT);
        // The window reports success only through its status text, so that is checked before its
        // log is taken as the model.
        ASSERT_EQ(statusText, "X-FLASH Data successfully written!");
        CloseCom(connection.comPort);
    }
    PtyEmulator emulator({"--log", cliLog, "--baud", "115200"});
    const CliResult r =
        RunCli({"xflash", table, "--baud", "115200", "--device", emulator.device()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> window = XFlashFrames(windowLog);
    // Two empty lists would be equal too, so the window must first be shown to have sent a real
    // number of frames.
    EXPECT_GT(window.size(), 100u);
    EXPECT_EQ(XFlashFrames(cliLog), window);
}

}  // namespace
}  // namespace lt::testing
