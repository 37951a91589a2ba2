// lt-cli publish: RUN without end, each measurement to an MQTT broker, with the sensor's
// identification and parameters and the publisher's state beside them. A lost port is
// taken back as the window takes it back; a lost broker is tried again while RUN goes on.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>

#include "connect/handshake.h"
#include "display/gui.h"
#include "display/live_statistics.h"
#include "link/com232.h"
#include "link/identification.h"
#include "link/link_controls.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/parameter_sections.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"
#include "tools/lt_cli/commands.h"
#include "tools/lt_cli/publish.h"
#include "tools/lt_cli/publish/names.h"
#include "tools/lt_cli/publish/pacing.h"
#include "tools/lt_cli/sensor_json.h"
#include "tools/lt_cli/statistics_summary.h"

namespace cli {

namespace {

constexpr const char* kOnline = "online";
constexpr const char* kSensorLost = "sensor-lost";
constexpr const char* kOffline = "offline";
constexpr double kFirstConnectWait = 15.0;  // longer than the broker's connect time-out
constexpr double kHandshakeInterval = 2.0;
constexpr double kCloseWait = 3.0;
constexpr int kReliable = 1;  // QoS of the retained topics

std::string Now() {
    return publish::UtcIsoTime(std::chrono::system_clock::now());
}

std::string Compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Identification and both parameter blocks under the parameter file's names.
std::string InfoText() {
    QJsonObject sections;
    for (const ParameterField& f : ParameterFieldsOf(LayoutByModel())) {
        const QString section = QString::fromStdString(f.section);
        QJsonObject fields = sections[section].toObject();
        fields[QString::fromStdString(f.key)] = static_cast<qint64>(f.value);
        sections[section] = fields;
    }
    return Compact({{"identification", IdentityJson()}, {"parameters", sections}});
}

struct Publisher {
    std::unique_ptr<Broker> broker;
    std::string topics;  // ROOT/ID
    publish::Pacer pacer{0};
    long sequence = 0;
    long dropped = 0;  // measurements not handed to the broker since the last status
    std::string state = kOnline;
    std::string reason;
    std::string info;  // the info last handed over, empty after a reconnect
    bool everConnected = false;
    bool firstOutcome = false;
    std::string refusal;  // the broker's reason when it will not take us

    std::string topic(const char* leaf) const { return topics + "/" + leaf; }

    // {"state": ..., "time": ..., "dropped": N, "reason": ...}: the measurements dropped
    // while the broker was away are told in the first status after it is back.
    void publishState() {
        QJsonObject o{{"state", QString::fromStdString(state)},
                      {"time", QString::fromStdString(Now())},
                      {"dropped", static_cast<qint64>(dropped)}};
        if (!reason.empty()) o["reason"] = QString::fromStdString(reason);
        if (!broker->publish(topic("status"), Compact(o), kReliable, true)) return;
        if (dropped > 0)
            std::fprintf(stderr, "lt-cli: %ld measurements dropped while the broker was away\n",
                         dropped);
        dropped = 0;
    }
    // `why`: what the status line says of a lost sensor.
    void setState(const char* word, const std::string& why = {}) {
        if (state == word) return;
        state = word;
        reason = why;
        publishState();
    }
    // After every handshake and reconnect, when it differs from what the broker holds.
    void publishInfo() {
        const std::string text = InfoText();
        if (text == info) return;
        if (broker->publish(topic("info"), text, kReliable, true)) info = text;
    }
    void onBroker(const Broker::Report& r) {
        firstOutcome = true;
        switch (r.event) {
            case Broker::Event::Connected:
                std::fprintf(stderr, "lt-cli: publishing to %s under %s\n",
                             broker->address().c_str(), topics.c_str());
                everConnected = true;
                info.clear();
                publishState();
                publishInfo();
                break;
            case Broker::Event::Refused:
                if (r.final) {
                    refusal = r.reason;
                    Click(panelMain, MAIN_BTNStop);
                    break;
                }
                std::fprintf(stderr, "lt-cli: the broker at %s refused: %s - again in %.0f s\n",
                             broker->address().c_str(), r.reason.c_str(), r.retryIn);
                break;
            case Broker::Event::Lost:
                std::fprintf(stderr, "lt-cli: broker %s: %s - again in %.0f s\n",
                             broker->address().c_str(), r.reason.c_str(), r.retryIn);
                break;
        }
    }
    void onMeasurement() {
        ++sequence;
        if (!pacer.due(Timer())) return;
        QJsonObject o = MeasurementJson();
        o["time"] = QString::fromStdString(Now());
        o["sequence"] = static_cast<qint64>(sequence);
        o["lightPower"] = lightPower;
        o["max"] = maxValue;
        o["min"] = minValue;
        if (!broker->publish(topic("measurement"), Compact(o), 0, false)) ++dropped;
    }
};

Publisher* publisher = nullptr;

bool Ending() {
    return Interrupted() || !publisher->refusal.empty();
}

bool SensorReady() {
    return portLostText.empty() && GetInQLen(connection.comPort) >= 0 && !LinkControlsDimmed();
}

// Until the sensor answers again: a port that comes back gets its handshake from the
// port's watch (as in the window); a port that stayed but went silent gets one now and
// then from here.
void AwaitSensor(bool handshakeNeeded) {
    double lastTry = Timer();
    while (!Ending()) {
        if (portLostText.empty() && GetInQLen(connection.comPort) >= 0) {
            if (!handshakeNeeded && !LinkControlsDimmed()) return;
            if (Timer() - lastTry >= kHandshakeInterval) {
                ConnectAndIdentify(connection.comPort);
                lastTry = Timer();
                handshakeNeeded = false;
                if (!LinkControlsDimmed()) return;
                handshakeNeeded = true;
            }
        }
        WaitForEvent(kHandshakeInterval / 4);
    }
}

void OnMeasurement() {
    publisher->onMeasurement();
}

std::string SensorId(const PublishSettings& s) {
    if (!s.id.empty()) return s.id;
    const std::string series = firmwareText.substr(0, 8);
    return publish::DefaultSensorId(series, sensorInfo.modelCode,
                                    publish::ByIdName(GetComDevice(connection.comPort)));
}

// RUN until Ctrl+C, SIGTERM or a final refusal; after a loss, RUN again once the sensor
// answers.
void Publish(Publisher& p) {
    while (!Ending()) {
        if (SensorReady()) {
            p.setState(kOnline);
            p.publishInfo();
            displayListeners.measurementShown = OnMeasurement;
            Click(panelMain, MAIN_BTNRun);
            displayListeners.measurementShown = nullptr;
            if (Ending()) break;
        }
        const bool portLost = !portLostText.empty();
        std::fprintf(stderr, "lt-cli: %s\n", Status().c_str());
        p.setState(kSensorLost, Status());
        AwaitSensor(!portLost);
        if (SensorReady()) std::fprintf(stderr, "lt-cli: %s\n", Status().c_str());
    }
}

}  // namespace

int RunPublish(const QStringList& arguments) {
    CommandLine line("publish",
                     "RUN without end, each measurement to an MQTT broker as JSON "
                     "(ROOT/ID/measurement), with the sensor's identification and parameters "
                     "(ROOT/ID/info) and the publisher's state (ROOT/ID/status: online, "
                     "sensor-lost, offline), both retained. Ctrl+C or SIGTERM ends it.");
    AddPublishOptions(line);
    Connection where;
    PublishSettings settings;
    if (const auto end = line.parse(arguments, &where)) return *end;
    if (const int r = ReadPublishSettings(line, &settings); r != kDone) return r;
    if (const int r = Connect(where); r != kDone) return r;
    // Nobody is there to pick another port: the publisher tries the same one again.
    openPopupAfterNoEcho = nullptr;

    Publisher p;
    publisher = &p;
    p.topics = settings.topicRoot + "/" + SensorId(settings);
    p.pacer = publish::Pacer(settings.rate);
    settings.broker.clientId = "lt-cli-" + p.topics;
    settings.broker.willTopic = p.topic("status");
    settings.broker.willPayload = Compact({{"state", kOffline}});
    p.broker =
        std::make_unique<Broker>(settings.broker, [&p](const Broker::Report& r) { p.onBroker(r); });
    if (const auto failed = p.broker->start()) return Fail(kUsageOrPort, *failed);
    OnInterrupt([] { Click(panelMain, MAIN_BTNStop); });
    // The display counts every measurement; each interval's figures are those since the
    // last ones.
    QTimer figuresTimer;
    QObject::connect(&figuresTimer, &QTimer::timeout, [&p, &settings] {
        QJsonObject o = SummaryJson(livePositions, liveMillimetres);
        o["interval"] = settings.statsEvery;
        o["time"] = QString::fromStdString(Now());
        ResetLiveStatistics();
        p.broker->publish(p.topic("stats"), Compact(o), 0, false);
    });
    if (settings.statsEvery > 0) figuresTimer.start(static_cast<int>(settings.statsEvery * 1000));
    const double start = Timer();
    while (!p.firstOutcome && !Interrupted() && Timer() - start < kFirstConnectWait)
        WaitForEvent(kFirstConnectWait);

    Publish(p);

    const std::string refusal = p.refusal;
    if (refusal.empty()) {
        p.setState(kOffline);  // by the publisher itself: a clean disconnect sends no will
    }
    p.broker->close(kCloseWait);
    publisher = nullptr;
    if (!refusal.empty())
        return Fail(kUsageOrPort,
                    "the broker at " + p.broker->address() + " refused the connection: " + refusal);
    return kDone;
}

}  // namespace cli
