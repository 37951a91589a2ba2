// lt-cli publish through the real serial stack and a real broker: the built tool against
// the built emulator on a pseudo-terminal and mosquitto on loopback, with a subscriber in
// the test, as a plant would run it.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "sensor/sensor_config.h"
#include "sensor/sensor_model.h"
#include "tests/support/mqtt_broker.h"

namespace lt::testing {
namespace {

constexpr double kWait = 30.0;  // seconds; generous, the machine may be busy
constexpr int kToolTimeoutMs = 60000;

QJsonObject JsonOf(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

std::string RunCli(const QStringList& args, int* exitCode = nullptr) {
    QProcess cli;
    cli.start(LT_BINARY_DIR "/lt-cli", args);
    if (!cli.waitForFinished(kToolTimeoutMs)) cli.kill();
    if (exitCode) *exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    return cli.readAllStandardOutput().toStdString();
}

// lt-cli publish as a child process; what it says on standard error is kept.
class Publisher {
  public:
    Publisher(const QStringList& args, const QProcessEnvironment& env = {}) {
        if (!env.isEmpty()) process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(LT_BINARY_DIR "/lt-cli", QStringList{"publish"} + args);
        process_.waitForStarted();
    }
    ~Publisher() {
        if (process_.state() != QProcess::NotRunning) process_.kill();
        process_.waitForFinished(5000);
    }
    void signal(int sig) { ::kill(static_cast<pid_t>(process_.processId()), sig); }
    // The exit code once it ended by itself or after a signal; -1 for a crash.
    int exitCode() {
        if (!process_.waitForFinished(kToolTimeoutMs)) return -2;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    // Everything it said so far (standard output and error).
    std::string output() {
        process_.waitForReadyRead(1);
        said_ += process_.readAll().toStdString();
        return said_;
    }

  private:
    QProcess process_;
    std::string said_;
};

class LtCliPublish : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(broker_.start()); }

    // The emulator's object stands still: every measurement is this one.
    static sensor::Measurement StillMeasurement() {
        sensor::SensorConfig config = sensor::SensorConfig::Standard();
        config.motionPeriod = 0.0;
        sensor::SensorModel model(config);
        return model.measure(0.0);
    }

    static bool StatusIs(const MqttSubscriber& s, const char* state) {
        return JsonOf(s.last("/status"))["state"].toString() == state;
    }
    static long LastSequence(const MqttSubscriber& s) {
        const auto m = s.on("/measurement");
        return m.empty() ? 0 : JsonOf(m.back()->payload)["sequence"].toInteger();
    }

    MosquittoBroker broker_;
};

// N measurements in order with the still sensor's values, as `lt-cli measure` shows them;
// the retained info is what identify and get tell; SIGTERM says offline and exits 0.
TEST_F(LtCliPublish, PublishesEveryMeasurementInOrderWithInfoAndStatus) {
    bench::EmulatorProcess emulator({"--pty", "--still", "--baud", "115200"});
    const QString device = QString::fromStdString(emulator.device());
    ASSERT_FALSE(device.isEmpty());
    const QStringList line{"--baud", "115200", "--device", device};
    const QJsonObject identity = JsonOf(RunCli(QStringList{"identify", "--json"} + line));
    QJsonObject shown = JsonOf(RunCli(QStringList{"measure", "-n", "1", "--json"} + line));
    shown.remove("time");
    ASSERT_FALSE(shown.isEmpty());
    const std::string parameterFile = RunCli(QStringList{"get", "-o", "-"} + line);

    const std::string id = "T-VEK-LT_80_" + QFileInfo(device).fileName().toStdString();
    MqttSubscriber watcher(broker_.port(), "plant/hall-2/#");
    Publisher publisher(QStringList{"--mqtt", broker_.address(), "--topic-root", "plant/hall-2"} +
                        line);
    constexpr int kCount = 40;
    ASSERT_TRUE(watcher.waitFor([&] { return watcher.on("/measurement").size() >= kCount; }, kWait))
        << publisher.output();

    const sensor::Measurement still = StillMeasurement();
    long sequence = 0;
    QDateTime previous;
    for (const MqttMessage* m : watcher.on("/measurement")) {
        EXPECT_EQ(m->topic, "plant/hall-2/" + id + "/measurement");
        EXPECT_FALSE(m->retained);
        QJsonObject o = JsonOf(m->payload);
        EXPECT_EQ(o["sequence"].toInteger(), ++sequence) << m->payload;
        const QString time = o["time"].toString();
        const QDateTime at = QDateTime::fromString(time, Qt::ISODateWithMs);
        EXPECT_TRUE(at.isValid() && time.endsWith('Z') && time.size() == 24) << m->payload;
        EXPECT_GE(at, previous) << m->payload;
        previous = at;
        EXPECT_EQ(o["value"].toInt(), still.value);
        EXPECT_EQ(o["leftEdge"].toInt(), still.leftEdge);
        EXPECT_EQ(o["rightEdge"].toInt(), still.rightEdge);
        EXPECT_EQ(o["edges"].toInt(), still.edgeCount);
        EXPECT_DOUBLE_EQ(o["calibratedValue"].toDouble(), still.calibrated / 1000.0);
        EXPECT_TRUE(o["lightPower"].isDouble() && o["max"].isDouble() && o["min"].isDouble());
        for (const char* key : {"time", "sequence", "lightPower", "max", "min"}) o.remove(key);
        EXPECT_EQ(o, shown) << m->payload;
    }

    // A subscriber that comes later finds the state and the info kept by the broker.
    MqttSubscriber late(broker_.port(), "plant/hall-2/" + id + "/+");
    ASSERT_TRUE(late.waitFor(
        [&] { return !late.last("/info").empty() && !late.last("/status").empty(); }, kWait));
    EXPECT_TRUE(StatusIs(late, "online")) << late.last("/status");
    EXPECT_TRUE(late.on("/status").front()->retained && late.on("/info").front()->retained);
    const QJsonObject info = JsonOf(late.last("/info"));
    EXPECT_EQ(info["identification"].toObject(), identity);
    // Every "Key = value" of the parameter file, under its section.
    int fields = 0;
    QString section;
    for (const QString& text : QString::fromStdString(parameterFile).split("\r\n")) {
        if (text.startsWith('[')) section = text.mid(1, text.size() - 2);
        const qsizetype equals = text.indexOf(" = ");
        if (equals < 0) continue;
        ++fields;
        EXPECT_EQ(info["parameters"][section][text.left(equals)].toInteger(-1),
                  text.mid(equals + 3).toLongLong())
            << text.toStdString();
    }
    EXPECT_GT(fields, 20);

    publisher.signal(SIGTERM);
    EXPECT_EQ(publisher.exitCode(), 0) << publisher.output();
    ASSERT_TRUE(watcher.waitFor([&] { return StatusIs(watcher, "offline"); }, kWait));
    MqttSubscriber afterwards(broker_.port(), "plant/hall-2/" + id + "/status");
    ASSERT_TRUE(afterwards.waitFor([&] { return !afterwards.messages.empty(); }, kWait));
    EXPECT_TRUE(StatusIs(afterwards, "offline")) << afterwards.last("/status");
    EXPECT_TRUE(afterwards.messages.back().retained);
}

// --rate 10 on a line that gives about 160 measurements a second: about ten of them a
// second reach the broker, the sequence numbers tell how many were left out.
TEST_F(LtCliPublish, ARateThinsTheMeasurements) {
    bench::EmulatorProcess emulator({"--pty", "--baud", "115200"});
    MqttSubscriber watcher(broker_.port(), "lt/s1/measurement");
    Publisher publisher({"--mqtt", broker_.address(), "--id", "s1", "--rate", "10", "--baud",
                         "115200", "--device", QString::fromStdString(emulator.device())});
    constexpr int kCount = 12;
    ASSERT_TRUE(watcher.waitFor([&] { return watcher.messages.size() >= kCount; }, kWait))
        << publisher.output();
    const QJsonObject first = JsonOf(watcher.messages.front().payload);
    const QJsonObject last = JsonOf(watcher.messages[kCount - 1].payload);
    const auto at = [](const QJsonObject& o) {
        return QDateTime::fromString(o["time"].toString(), Qt::ISODateWithMs);
    };
    EXPECT_GE(at(first).msecsTo(at(last)), (kCount - 2) * 100);
    EXPECT_GT(last["sequence"].toInteger() - first["sequence"].toInteger(), 2 * (kCount - 1));
}

// --stats-every: the figures of each interval are those of the measurements published
// between two stats messages (one connection keeps their order), against the band of
// the parameters' teach value and tolerances, as lt-cli measure --stats gives them.
TEST_F(LtCliPublish, StatsAreTheFiguresOfEachIntervalsMeasurements) {
    bench::EmulatorProcess emulator({"--pty", "--baud", "115200"});
    MqttSubscriber watcher(broker_.port(), "lt/s1/#");
    Publisher publisher({"--mqtt", broker_.address(), "--id", "s1", "--stats-every", "0.5",
                         "--baud", "115200", "--device",
                         QString::fromStdString(emulator.device())});
    ASSERT_TRUE(watcher.waitFor([&] { return watcher.on("/stats").size() >= 4; }, kWait))
        << publisher.output();
    const QJsonObject para0 =
        JsonOf(watcher.last("/info"))["parameters"].toObject()["PARA0"].toObject();
    const double teach = para0["Teach-Value"].toDouble();
    const double lower = teach - para0["Lower-Tolerance"].toDouble();
    const double upper = teach + para0["Upper-Tolerance"].toDouble();

    std::vector<double> values;
    int noObject = 0;
    int stats = 0;
    for (const MqttMessage& m : watcher.messages) {
        const QJsonObject o = JsonOf(m.payload);
        if (m.topic == "lt/s1/measurement") {
            if (o["edges"].toInt() == 0)
                ++noObject;
            else
                values.push_back(o["value"].toDouble());
        }
        if (m.topic != "lt/s1/stats") continue;
        // The first interval began before the subscriber saw its first measurement.
        if (stats++ > 0) {
            SCOPED_TRACE(m.payload);
            EXPECT_EQ(o["interval"].toDouble(), 0.5);
            EXPECT_EQ(o["band"].toObject()["lower"].toDouble(), lower);
            EXPECT_EQ(o["band"].toObject()["upper"].toDouble(), upper);
            ASSERT_EQ(o["n"].toInt(), static_cast<int>(values.size()));
            EXPECT_EQ(o["noObject"].toInt(), noObject);
            ASSERT_GT(values.size(), 2u);
            double mean = 0;
            for (double v : values) mean += v / values.size();
            double squares = 0;
            for (double v : values) squares += (v - mean) * (v - mean);
            const double sd = std::sqrt(squares / (values.size() - 1));
            EXPECT_NEAR(o["pixel"].toObject()["mean"].toDouble(), mean, 1e-9 * std::abs(mean));
            EXPECT_NEAR(o["pixel"].toObject()["s"].toDouble(), sd, 1e-6 * sd + 1e-9);
            if (sd > 0) {
                EXPECT_NEAR(o["cp"].toDouble(), (upper - lower) / (6 * sd), 1e-6);
                EXPECT_NEAR(o["cpk"].toDouble(), std::min(upper - mean, mean - lower) / (3 * sd),
                            1e-6);
            }
        }
        values.clear();
        noObject = 0;
    }
}

// A killed publisher cannot say goodbye: the broker says it with the last will.
TEST_F(LtCliPublish, AKilledPublisherIsOfflineThroughItsWill) {
    bench::EmulatorProcess emulator({"--pty"});
    MqttSubscriber watcher(broker_.port(), "lt/s1/status");
    Publisher publisher({"--mqtt", broker_.address(), "--id", "s1", "--device",
                         QString::fromStdString(emulator.device())});
    ASSERT_TRUE(watcher.waitFor([&] { return StatusIs(watcher, "online"); }, kWait))
        << publisher.output();
    publisher.signal(SIGKILL);
    ASSERT_TRUE(watcher.waitFor([&] { return StatusIs(watcher, "offline"); }, kWait));
    MqttSubscriber late(broker_.port(), "lt/s1/status");
    ASSERT_TRUE(late.waitFor([&] { return !late.messages.empty(); }, kWait));
    EXPECT_EQ(late.last("/status"), R"({"state":"offline"})");
}

// The broker stopped and started again: measurements go on arriving, the retained topics
// are there again, and the status tells how many measurements were dropped meanwhile.
TEST_F(LtCliPublish, ResumesAfterTheBrokerComesBack) {
    bench::EmulatorProcess emulator({"--pty", "--baud", "115200"});
    MqttSubscriber watcher(broker_.port(), "lt/#");
    Publisher publisher({"--mqtt", broker_.address(), "--id", "s1", "--baud", "115200", "--device",
                         QString::fromStdString(emulator.device())});
    ASSERT_TRUE(watcher.waitFor([&] { return LastSequence(watcher) > 10; }, kWait))
        << publisher.output();
    broker_.stop();
    const long before = LastSequence(watcher);
    ASSERT_TRUE(watcher.waitFor(
        [&] { return publisher.output().find("again in") != std::string::npos; }, kWait));
    watcher.messages.clear();
    ASSERT_TRUE(broker_.start());
    ASSERT_TRUE(watcher.waitFor([&] { return LastSequence(watcher) > before + 10; }, kWait))
        << publisher.output();
    ASSERT_TRUE(watcher.waitFor(
        [&] { return StatusIs(watcher, "online") && !watcher.last("/info").empty(); }, kWait));
    // (A broker that shuts down sends the wills of its clients: offline came first.)
    QJsonObject online;
    for (const MqttMessage* m : watcher.on("/status"))
        if (online.isEmpty() && JsonOf(m->payload)["state"] == "online")
            online = JsonOf(m->payload);
    EXPECT_GT(online["dropped"].toInteger(), 0) << publisher.output();
    EXPECT_NE(publisher.output().find(" measurements dropped while the broker was away"),
              std::string::npos);
    publisher.signal(SIGTERM);
    EXPECT_EQ(publisher.exitCode(), 0);
}

// The sensor's adapter pulled and plugged in again: sensor-lost, then online and
// measurements again, without the publisher being restarted.
TEST_F(LtCliPublish, APulledPortIsSensorLostUntilItIsBack) {
    QTemporaryDir dir;
    const std::string link = dir.filePath("ttyLT").toStdString();
    bench::EmulatorProcess emulator({"--pty", "--link", link});
    ASSERT_EQ(emulator.device(), link);
    MqttSubscriber watcher(broker_.port(), "lt/#");
    Publisher publisher(
        {"--mqtt", broker_.address(), "--id", "s1", "--device", QString::fromStdString(link)});
    ASSERT_TRUE(watcher.waitFor([&] { return LastSequence(watcher) > 3; }, kWait))
        << publisher.output();
    ::kill(emulator.pid(), SIGUSR1);
    ASSERT_TRUE(watcher.waitFor([&] { return StatusIs(watcher, "sensor-lost"); }, kWait))
        << publisher.output();
    EXPECT_EQ(JsonOf(watcher.last("/status"))["reason"].toString().toStdString(),
              "Sensor port " + link +
                  " lost: the adapter was unplugged - plug it in again: it reconnects by itself");
    const long before = LastSequence(watcher);
    ::kill(emulator.pid(), SIGUSR2);
    ASSERT_TRUE(watcher.waitFor([&] { return StatusIs(watcher, "online"); }, kWait))
        << publisher.output();
    ASSERT_TRUE(watcher.waitFor([&] { return LastSequence(watcher) > before + 3; }, kWait));
    EXPECT_NE(publisher.output().find("reconnected"), std::string::npos) << publisher.output();
    publisher.signal(SIGTERM);
    EXPECT_EQ(publisher.exitCode(), 0);
}

// A password the broker refuses ends the command with 2 and the broker's reason, by
// either protocol and from either source; the password shows nowhere. The right one
// gets through, and shows nowhere either.
TEST(LtCliPublishLogin, AWrongPasswordExitsTwoWithTheBrokersReason) {
    MosquittoBroker broker;
    const QString passwords = broker.path("passwords");
    QProcess passwd;
    passwd.start("/usr/bin/mosquitto_passwd", {"-b", "-c", passwords, "line1", "right-secret-7"});
    ASSERT_TRUE(passwd.waitForFinished(10000) && passwd.exitCode() == 0);
    broker.configure("allow_anonymous false\npassword_file " + passwords.toStdString() + "\n");
    ASSERT_TRUE(broker.start());
    bench::EmulatorProcess emulator({"--pty"});
    const QString device = QString::fromStdString(emulator.device());
    const QString wrongFile = broker.path("wrong");
    {
        QFile f(wrongFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("wrong-secret-1\n");
    }
    const struct {
        const char* version;
        bool fromFile;
        const char* reason;
    } cases[] = {
        {"5", true, "refused the connection: Not authorized"},
        {"3.1.1", false, "refused the connection: Connection Refused: not authorised."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QStringList args{"--mqtt",         broker.address(), "--mqtt-user", "line1",
                         "--mqtt-version", c.version,        "--device",    device};
        if (c.fromFile)
            args << "--mqtt-password-file" << wrongFile;
        else
            env.insert("LT_MQTT_PASSWORD", "wrong-secret-2");
        Publisher publisher(args, env);
        EXPECT_EQ(publisher.exitCode(), 2);
        const std::string said = publisher.output();
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(said.find("secret"), std::string::npos) << said;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LT_MQTT_PASSWORD", "right-secret-7");
    Publisher publisher({"--mqtt", broker.address(), "--mqtt-user", "line1", "--device", device},
                        env);
    MqttSubscriber never(broker.port(), "#");  // anonymous: never let in
    never.waitFor([&] { return publisher.output().find("publishing to") != std::string::npos; },
                  kWait);
    publisher.signal(SIGTERM);
    EXPECT_EQ(publisher.exitCode(), 0);
    EXPECT_NE(publisher.output().find("publishing to"), std::string::npos) << publisher.output();
    EXPECT_EQ(publisher.output().find("secret"), std::string::npos) << publisher.output();
}

// Over TLS the broker's certificate is verified: signed by the CA given, it connects; with
// only the system's authorities it is refused with the reason, and the command ends. A
// client certificate goes to a broker that asks for one.
TEST(LtCliPublishTls, VerifiesTheBrokersCertificate) {
    MosquittoBroker broker;
    const auto file = [&](const char* name) { return broker.path(name); };
    {
        QFile ext(file("san.ext"));
        ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    }
    const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    const QStringList steps[] = {
        QStringList{"req", "-x509"} + ec +
            QStringList{"-keyout", file("ca.key"), "-out", file("ca.pem"), "-days", "2", "-subj",
                        "/CN=test CA"},
        QStringList{"req"} + ec +
            QStringList{"-keyout", file("server.key"), "-out", file("server.csr"), "-subj",
                        "/CN=127.0.0.1"},
        {"x509", "-req", "-in", file("server.csr"), "-CA", file("ca.pem"), "-CAkey", file("ca.key"),
         "-CAcreateserial", "-out", file("server.pem"), "-days", "2", "-extfile", file("san.ext")},
        QStringList{"req"} + ec +
            QStringList{"-keyout", file("client.key"), "-out", file("client.csr"), "-subj",
                        "/CN=line1"},
        {"x509", "-req", "-in", file("client.csr"), "-CA", file("ca.pem"), "-CAkey", file("ca.key"),
         "-CAcreateserial", "-out", file("client.pem"), "-days", "2"},
    };
    for (const QStringList& step : steps) {
        QProcess openssl;
        openssl.start("openssl", step);
        ASSERT_TRUE(openssl.waitForFinished(30000) && openssl.exitCode() == 0)
            << openssl.readAllStandardError().toStdString();
    }
    broker.configure("cafile " + file("ca.pem").toStdString() + "\ncertfile " +
                     file("server.pem").toStdString() + "\nkeyfile " +
                     file("server.key").toStdString() + "\nallow_anonymous true\n");
    ASSERT_TRUE(broker.start());
    bench::EmulatorProcess emulator({"--pty"});
    const QStringList common{"--mqtt", broker.address(), "--device",
                             QString::fromStdString(emulator.device())};

    Publisher trusted(common + QStringList{"--mqtt-ca", file("ca.pem")});
    MqttSubscriber pump(broker.port(), "#");  // speaks no TLS: only a way to wait
    pump.waitFor([&] { return trusted.output().find("publishing to") != std::string::npos; },
                 kWait);
    trusted.signal(SIGTERM);
    EXPECT_EQ(trusted.exitCode(), 0);
    EXPECT_NE(trusted.output().find("publishing to"), std::string::npos) << trusted.output();

    Publisher untrusted(common + QStringList{"--mqtt-tls"});
    EXPECT_EQ(untrusted.exitCode(), 2);
    EXPECT_NE(untrusted.output().find("certificate verify failed"), std::string::npos)
        << untrusted.output();

    // A broker that wants a client certificate gets the one given.
    broker.stop();
    broker.configure("cafile " + file("ca.pem").toStdString() + "\ncertfile " +
                     file("server.pem").toStdString() + "\nkeyfile " +
                     file("server.key").toStdString() +
                     "\nrequire_certificate true\nallow_anonymous true\n");
    ASSERT_TRUE(broker.start());
    Publisher identified(common + QStringList{"--mqtt-ca", file("ca.pem"), "--mqtt-cert",
                                              file("client.pem"), "--mqtt-key",
                                              file("client.key")});
    pump.waitFor([&] { return identified.output().find("publishing to") != std::string::npos; },
                 kWait);
    identified.signal(SIGTERM);
    EXPECT_EQ(identified.exitCode(), 0);
    EXPECT_NE(identified.output().find("publishing to"), std::string::npos) << identified.output();
}

}  // namespace
}  // namespace lt::testing
