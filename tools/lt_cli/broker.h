// A connection to an MQTT broker (libmosquitto) served by the program's one event loop:
// the socket is watched like the sensor's port, no thread of the library's own. A lost
// connection is tried again with a growing pause.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct mosquitto;
class QSocketNotifier;
class QTimer;

namespace cli {

struct BrokerSettings {
    std::string host;
    int port = 1883;
    bool tls = false;
    std::string caFile;    // empty: the system's certificate authorities
    std::string certFile;  // a client certificate, with its key
    std::string keyFile;
    std::string user;
    std::optional<std::string> password;
    bool mqtt5 = true;  // else 3.1.1
    int keepAlive = 10;
    std::string clientId;
    // The last will: what the broker publishes (retained) when the connection dies.
    std::string willTopic;
    std::string willPayload;
};

class Broker {
  public:
    enum class Event {
        Connected,  // the broker accepted the connection
        Refused,    // the broker refused it (the reason is the broker's)
        Lost,       // not reached, or lost; tried again after `retryIn` seconds
    };
    struct Report {
        Event event;
        std::string reason;
        bool final = false;  // a refusal that no retry mends (credentials, rights)
        double retryIn = 0;
    };
    using Listener = std::function<void(const Report&)>;

    Broker(BrokerSettings settings, Listener listener);
    ~Broker();
    Broker(const Broker&) = delete;
    Broker& operator=(const Broker&) = delete;

    // Sets up TLS and the will and tries the first connection; the reason when it cannot
    // even be tried (a certificate file that does not load, an option the library refuses).
    std::optional<std::string> start();
    bool connected() const { return connected_; }
    // False when the message could not be handed over (not connected): it is dropped.
    bool publish(const std::string& topic, const std::string& payload, int qos, bool retain);
    // What is queued goes out, then a clean disconnect (no will); waits at most `seconds`.
    void close(double seconds);
    // "host:port" for messages.
    std::string address() const;

  private:
    void service();
    void watchSocket();
    void attempt();
    void failed(int code);
    void lost(const std::string& reason);
    void onConnect(int code);
    void onDisconnect(int code);
    std::string refusalText(int code) const;

    BrokerSettings settings_;
    Listener listener_;
    mosquitto* client_ = nullptr;
    int socket_ = -1;
    std::unique_ptr<QSocketNotifier> readable_;
    std::unique_ptr<QSocketNotifier> writable_;
    std::unique_ptr<QTimer> housekeeping_;
    std::unique_ptr<QTimer> retry_;
    std::unique_ptr<QTimer> connectTimeout_;
    double pause_ = 0;
    bool connected_ = false;
    bool closing_ = false;
    bool lostReported_ = false;
    bool addressSet_ = false;
    bool everConnected_ = false;
    std::string lastError_;
};

}  // namespace cli
