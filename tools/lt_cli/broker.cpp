/*
 * Runs a libmosquitto client inside Qt's event loop. Socket notifiers and a one-second timer lead
 * to the same service step, in which the library reads, writes and pings, and its callbacks update
 * the connection state and tell the listener. Losses noticed by an attempt, a service step, the
 * disconnect callback or the time-out meet in one place, which reports once per attempt and starts
 * the retry timer. start() comes before any publishing, and close() is final because closing_ is
 * never cleared again.
 */
#include "tools/lt_cli/broker.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cli {

namespace {

constexpr int kHousekeepingMs = 1000;  // keep-alive pings and their answers
constexpr int kConnectTimeoutMs = 10000;
constexpr double kFirstPause = 1.0;
constexpr double kLongestPause = 30.0;
constexpr const char* kSystemCertificates = "/etc/ssl/certs";
constexpr int kCloseStepMs = 50;

// The static initialiser runs on the first call only, so several Broker objects share one library
// initialisation, which has to come before any client is made.
void InitLibraryOnce() {
    static const bool done = [] {
        mosquitto_lib_init();
        return true;
    }();
    (void)done;
}

// Refusals that a later attempt can get past: the broker is busy or starting.
bool RefusalPasses(int code, bool mqtt5) {
    // The two protocol versions number their refusals differently: server unavailable is 3 in
    // 3.1.1 and 136 in MQTT 5, so a code means nothing without the version.
    if (!mqtt5) return code == CONNACK_REFUSED_SERVER_UNAVAILABLE;
    return code == MQTT_RC_SERVER_UNAVAILABLE || code == MQTT_RC_SERVER_BUSY ||
           code == MQTT_RC_QUOTA_EXCEEDED || code == MQTT_RC_CONNECTION_RATE_EXCEEDED;
}

// For MOSQ_ERR_ERRNO the cause is in errno, so this has to be called before another system call
// overwrites it.
std::string ErrorText(int code) {
    if (code == MOSQ_ERR_ERRNO) return std::strerror(errno);
    return mosquitto_strerror(code);
}

void DropNotifier(std::unique_ptr<QSocketNotifier>& notifier) {
    if (!notifier) return;
    // It may be the one whose signal runs now.
    notifier->setEnabled(false);
    // Deletion waits for the event loop, because service() can get here from this notifier's own
    // activated signal. The pointer is empty at once, so a new notifier can take its place.
    notifier.release()->deleteLater();
}

}  // namespace

Broker::Broker(BrokerSettings settings, Listener listener)
    : settings_(std::move(settings)),
      listener_(std::move(listener)),
      housekeeping_(std::make_unique<QTimer>()),
      retry_(std::make_unique<QTimer>()),
      connectTimeout_(std::make_unique<QTimer>()) {
    InitLibraryOnce();
    // The client keeps `this` and hands it to each callback as `self`, so the object must stay at
    // one address.
    client_ = mosquitto_new(settings_.clientId.c_str(), true, this);
    // Without a client the timers stay unconnected; start() then returns the reason, and
    // connected_ stays false, which keeps publish() and close() away from the null pointer.
    if (!client_) return;
    mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION,
                         settings_.mqtt5 ? MQTT_PROTOCOL_V5 : MQTT_PROTOCOL_V311);
    mosquitto_connect_v5_callback_set(
        client_, [](mosquitto*, void* self, int code, int, const mosquitto_property*) {
            static_cast<Broker*>(self)->onConnect(code);
        });
    // The library's own words on a failure (OpenSSL's reason for a TLS error among them).
    mosquitto_log_callback_set(client_, [](mosquitto*, void* self, int level, const char* text) {
        // `level` is a bit mask. A later error replaces an earlier one, so failed() quotes the
        // last.
        if (level & MOSQ_LOG_ERR) static_cast<Broker*>(self)->lastError_ = text;
    });
    mosquitto_disconnect_v5_callback_set(
        client_, [](mosquitto*, void* self, int code, const mosquitto_property*) {
            static_cast<Broker*>(self)->onDisconnect(code);
        });
    QObject::connect(housekeeping_.get(), &QTimer::timeout, [this] { service(); });
    retry_->setSingleShot(true);
    QObject::connect(retry_.get(), &QTimer::timeout, [this] { attempt(); });
    connectTimeout_->setSingleShot(true);
    QObject::connect(connectTimeout_.get(), &QTimer::timeout,
                     [this] { lost("no answer from the broker"); });
}

Broker::~Broker() {
    // The notifiers go first, since destroying the client closes the socket they watch.
    readable_.reset();
    writable_.reset();
    if (client_) mosquitto_destroy(client_);
}

std::string Broker::address() const {
    return settings_.host + ":" + std::to_string(settings_.port);
}

// User name, TLS and will are set before the first attempt because the connection is opened with
// them. A returned reason means that neither the timer nor an attempt was started.
std::optional<std::string> Broker::start() {
    if (!client_) return std::string("the MQTT client cannot be made: ") + std::strerror(errno);
    const BrokerSettings& s = settings_;
    if (!s.user.empty() || s.password) {
        const int rc = mosquitto_username_pw_set(client_, s.user.empty() ? nullptr : s.user.c_str(),
                                                 s.password ? s.password->c_str() : nullptr);
        if (rc != MOSQ_ERR_SUCCESS) return "the user name is refused: " + ErrorText(rc);
    }
    if (s.tls) {
        // Either the given CA file or the system directory is passed, not both: with a file of its
        // own, the system's authorities do not count.
        const char* ca = s.caFile.empty() ? nullptr : s.caFile.c_str();
        const int rc = mosquitto_tls_set(client_, ca, ca ? nullptr : kSystemCertificates,
                                         s.certFile.empty() ? nullptr : s.certFile.c_str(),
                                         s.keyFile.empty() ? nullptr : s.keyFile.c_str(), nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            return "the TLS files do not load (CA, certificate and key): " + ErrorText(rc);
    }
    if (!s.willTopic.empty()) {
        const int rc =
            mosquitto_will_set(client_, s.willTopic.c_str(), static_cast<int>(s.willPayload.size()),
                               s.willPayload.data(), 1, true);
        if (rc != MOSQ_ERR_SUCCESS) return "the last will is refused: " + ErrorText(rc);
    }
    // A silent socket activates no notifier, so this timer is what gets keep-alive pings sent and
    // their missing answers noticed.
    housekeeping_->start(kHousekeepingMs);
    attempt();
    return std::nullopt;
}

void Broker::attempt() {
    lastError_.clear();
    DropNotifier(readable_);
    DropNotifier(writable_);
    // A new socket may get the old one's number. Forgetting the number makes watchSocket() build
    // notifiers for it all the same.
    socket_ = -1;
    lostReported_ = false;
    // The first attempt sets the address (unless it is refused as such); later ones reuse
    // it and close the old socket.
    const int rc = addressSet_ ? mosquitto_reconnect_async(client_)
                               : mosquitto_connect_async(client_, settings_.host.c_str(),
                                                         settings_.port, settings_.keepAlive);
    addressSet_ = addressSet_ || rc != MOSQ_ERR_INVAL;
    if (rc != MOSQ_ERR_SUCCESS) {
        failed(rc);
        return;
    }
    connectTimeout_->start(kConnectTimeoutMs);
    watchSocket();
}

// Brings the notifiers in line with the library's socket, which can change or close in any library
// call; hence the call after each attempt, service step and publish.
void Broker::watchSocket() {
    const int socket = mosquitto_socket(client_);
    if (socket != socket_) {
        DropNotifier(readable_);
        DropNotifier(writable_);
        socket_ = socket;
        if (socket_ >= 0) {
            readable_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
            writable_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Write);
            QObject::connect(readable_.get(), &QSocketNotifier::activated, [this] { service(); });
            QObject::connect(writable_.get(), &QSocketNotifier::activated, [this] { service(); });
        }
    }
    // An idle socket is nearly always writable, so a write notifier left on would fire without
    // pause. It is on only while the library has something to write or is still connecting.
    if (writable_) writable_->setEnabled(mosquitto_want_write(client_));
}

void Broker::service() {
    // Between a loss and the next attempt there is no socket, and the housekeeping tick does
    // nothing.
    if (socket_ < 0) return;
    // Cleared so that failed() cannot attach an error text from an earlier step to this one.
    lastError_.clear();
    // Time-out 0 makes this a poll: the event loop is not held up when nothing is waiting.
    const int rc = mosquitto_loop(client_, 0, 1);
    if (rc != MOSQ_ERR_SUCCESS && !closing_) failed(rc);
    watchSocket();
}

// After one accepted connection, a TLS error counts as an ordinary loss and is tried again.
void Broker::failed(int code) {
    std::string reason = ErrorText(code);
    if (!lastError_.empty()) reason += " (" + lastError_ + ")";
    // A broker never reached over TLS: a certificate that does not verify, or a broker
    // that speaks no TLS. Trying again changes neither.
    if (code == MOSQ_ERR_TLS && !everConnected_) {
        connected_ = false;
        connectTimeout_->stop();
        lostReported_ = true;
        listener_({.event = Event::Refused, .reason = reason, .final = true});
        return;
    }
    lost(reason);
}

// One failure can arrive twice, from the disconnect callback inside mosquitto_loop() and then from
// service() with its return code. lostReported_ lets only the first through, so the pause doubles
// once; attempt() clears it.
void Broker::lost(const std::string& reason) {
    connected_ = false;
    connectTimeout_->stop();
    if (lostReported_ || closing_) return;
    lostReported_ = true;
    // Successive failures wait 1, 2, 4, 8, 16 and then 30 seconds, as 32 is cut to the limit.
    pause_ = pause_ == 0 ? kFirstPause : std::min(pause_ * 2, kLongestPause);
    retry_->start(static_cast<int>(pause_ * 1000));
    listener_({.event = Event::Lost, .reason = reason, .retryIn = pause_});
}

std::string Broker::refusalText(int code) const {
    return settings_.mqtt5 ? mosquitto_reason_string(code) : mosquitto_connack_string(code);
}

void Broker::onConnect(int code) {
    connectTimeout_->stop();
    if (code == 0) {
        connected_ = true;
        everConnected_ = true;
        // The next loss starts again with a pause of one second.
        pause_ = 0;
        listener_({.event = Event::Connected, .reason = {}});
        return;
    }
    const bool passes = RefusalPasses(code, settings_.mqtt5);
    // The broker closes the connection after a refusal: that is no loss of its own.
    lostReported_ = true;
    if (passes) {
        // Refusals and losses share pause_, so a busy broker that alternates between them still
        // sees growing pauses.
        pause_ = pause_ == 0 ? kFirstPause : std::min(pause_ * 2, kLongestPause);
        retry_->start(static_cast<int>(pause_ * 1000));
    }
    listener_({.event = Event::Refused,
               .reason = refusalText(code),
               .final = !passes,
               .retryIn = passes ? pause_ : 0});
}

void Broker::onDisconnect(int code) {
    connected_ = false;
    lost(code == MOSQ_ERR_SUCCESS ? "the broker closed the connection" : ErrorText(code));
}

// True means that the library took the message, not that the broker has received it.
bool Broker::publish(const std::string& topic, const std::string& payload, int qos, bool retain) {
    if (!connected_) return false;
    const int rc = mosquitto_publish(client_, nullptr, topic.c_str(),
                                     static_cast<int>(payload.size()), payload.data(), qos, retain);
    // The message may still be waiting in the library; this turns the write notifier on so that it
    // leaves without waiting for the housekeeping tick.
    watchSocket();
    return rc == MOSQ_ERR_SUCCESS;
}

void Broker::close(double seconds) {
    // Set first, so that the disconnect below is neither reported as a loss nor followed by a
    // retry.
    closing_ = true;
    retry_->stop();
    connectTimeout_->stop();
    housekeeping_->stop();
    if (!client_ || !connected_) return;
    mosquitto_disconnect(client_);
    // The queued messages go first; the library closes the socket after the disconnect.
    QElapsedTimer clock;
    clock.start();
    // The event loop stands still here, so the library is driven by hand, in steps of at most 50
    // ms to keep checking the clock. A result other than success ends the wait early.
    while (mosquitto_socket(client_) >= 0 && clock.elapsed() < seconds * 1000)
        if (mosquitto_loop(client_, kCloseStepMs, 1) != MOSQ_ERR_SUCCESS) break;
    connected_ = false;
    DropNotifier(readable_);
    DropNotifier(writable_);
}

}  // namespace cli
