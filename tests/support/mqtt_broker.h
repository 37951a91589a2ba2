// A mosquitto broker of the test's own on a free loopback port (its own config file, never
// the system's service), and a subscriber that collects what arrives. For end-to-end tests
// and benchmarks; header-only.
#pragma once

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace lt::testing {

// A loopback port nobody listens on now.
inline int FreeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

class MosquittoBroker {
  public:
    // `settings`: config lines for the listener and the broker (TLS files, password file).
    explicit MosquittoBroker(std::string settings = "allow_anonymous true\n")
        : settings_(std::move(settings)), port_(FreeLoopbackPort()) {}
    ~MosquittoBroker() { stop(); }
    // Other settings for the next start (file names from path()).
    void configure(std::string settings) { settings_ = std::move(settings); }

    // Starts it (again on the same port) and waits until it takes connections.
    bool start() {
        const QString config = dir_.filePath("mosquitto.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return false;
        // Started as root, mosquitto would become the user "mosquitto", who cannot read
        // the test's files: it stays who started it.
        const passwd* user = ::getpwuid(::getuid());
        file.write(("listener " + std::to_string(port_) + " 127.0.0.1\n" + settings_ +
                    "persistence false\nlog_dest stderr\nuser " + (user ? user->pw_name : "root") +
                    "\n")
                       .c_str());
        file.close();
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("/usr/sbin/mosquitto", {"-c", config});
        if (!process_.waitForStarted(5000)) return false;
        for (int i = 0; i < 200 && process_.state() == QProcess::Running; ++i) {
            QTcpSocket probe;
            probe.connectToHost("127.0.0.1", static_cast<quint16>(port_));
            if (probe.waitForConnected(100)) return true;
            process_.waitForFinished(50);  // a pause that ends early if it died
        }
        return false;
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }
    QString address() const { return "127.0.0.1:" + QString::number(port_); }
    // A file in the broker's folder (password file, certificates).
    QString path(const char* name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
    std::string settings_;
    int port_;
    QProcess process_;
};

struct MqttMessage {
    std::string topic;
    std::string payload;
    bool retained = false;
};

// Subscribes to `filter` (MQTT 5, QoS 1) and keeps every message in order; gets back on
// its own after the broker was away.
class MqttSubscriber {
  public:
    MqttSubscriber(int port, std::string filter) : port_(port), filter_(std::move(filter)) {
        mosquitto_lib_init();
        client_ = mosquitto_new(nullptr, true, this);
        mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
        mosquitto_connect_v5_callback_set(
            client_, [](mosquitto* m, void* self, int rc, int, const mosquitto_property*) {
                if (rc == 0)
                    mosquitto_subscribe(m, nullptr,
                                        static_cast<MqttSubscriber*>(self)->filter_.c_str(), 1);
            });
        mosquitto_message_callback_set(client_,
                                       [](mosquitto*, void* self, const mosquitto_message* m) {
                                           static_cast<MqttSubscriber*>(self)->messages.push_back(
                                               {m->topic,
                                                std::string(static_cast<const char*>(m->payload),
                                                            static_cast<size_t>(m->payloadlen)),
                                                m->retain});
                                       });
        connected_ = mosquitto_connect(client_, "127.0.0.1", port_, 10) == MOSQ_ERR_SUCCESS;
    }
    ~MqttSubscriber() { mosquitto_destroy(client_); }
    MqttSubscriber(const MqttSubscriber&) = delete;
    MqttSubscriber& operator=(const MqttSubscriber&) = delete;

    // Takes in messages until `done` or `seconds` have passed.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (!connected_ || mosquitto_loop(client_, 50, 1) != MOSQ_ERR_SUCCESS) {
                connected_ = mosquitto_reconnect(client_) == MOSQ_ERR_SUCCESS;
                // The broker is away: ask again in a while rather than at once.
                if (!connected_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return true;
    }
    // Messages on topics ending in `leaf` ("/measurement"), in order.
    std::vector<const MqttMessage*> on(const std::string& leaf) const {
        std::vector<const MqttMessage*> found;
        for (const MqttMessage& m : messages)
            if (m.topic.size() >= leaf.size() &&
                m.topic.compare(m.topic.size() - leaf.size(), leaf.size(), leaf) == 0)
                found.push_back(&m);
        return found;
    }
    // The last payload on `leaf`, empty when none came.
    std::string last(const std::string& leaf) const {
        const auto found = on(leaf);
        return found.empty() ? std::string() : found.back()->payload;
    }

    std::vector<MqttMessage> messages;

  private:
    int port_;
    std::string filter_;
    mosquitto* client_ = nullptr;
    bool connected_ = false;
};

}  // namespace lt::testing
