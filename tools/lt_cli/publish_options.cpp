// lt-cli publish's options. The password never comes on the command line (where every
// user of the machine could read it): from a file or the environment only.
#include <QFile>
#include <cstdlib>

#include "tools/lt_cli/publish.h"

namespace cli {

namespace {

constexpr int kMqttPort = 1883;
constexpr int kMqttTlsPort = 8883;
// The protocol carries the keep-alive as a 16-bit number of seconds.
constexpr int kLongestKeepAlive = 65535;
constexpr double kShortestStatsInterval = 0.1;
constexpr double kLongestStatsInterval = 86400;
constexpr const char* kPasswordVariable = "LT_MQTT_PASSWORD";

// A topic root: levels separated by '/', no wildcard, no empty level.
bool IsTopicRoot(const QString& root) {
    // Splitting "a//b", "/a" or "a/" leaves an empty part, so doubled, leading and trailing
    // separators are refused too.
    return !root.isEmpty() && !root.contains('+') && !root.contains('#') &&
           !root.split('/').contains(QString());
}

// An id given by the user is refused when it does not fit, not rewritten: it must be non-empty and
// stay a single level under the root.
bool IsTopicLevel(const QString& level) {
    return !level.isEmpty() && !level.contains('+') && !level.contains('#') && !level.contains('/');
}

// The file's first line. Its text is never shown, not even in an error.
bool ReadPasswordFile(const QString& path, std::string* password) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray text = file.readAll();
    // Without a line end the whole file is the password. The file is opened in binary, so the '\r'
    // of a CRLF line is still there and is cut off below; spaces are kept.
    const qsizetype end = text.indexOf('\n');
    if (end >= 0) text.truncate(end);
    if (text.endsWith('\r')) text.chop(1);
    *password = text.toStdString();
    return true;
}

}  // namespace

// No option gets a default on the parser. One left out reads as empty text, and
// ReadPublishSettings then either keeps the value PublishSettings starts with or applies its own.
void AddPublishOptions(CommandLine& line) {
    line.parser().addOptions({
        {"mqtt", "The broker at <host[:port]> (port 1883, with TLS 8883).", "host[:port]"},
        {"mqtt-tls", "TLS to the broker; its certificate is verified (name and chain)."},
        {"mqtt-ca", "Certificate authorities in <file> (PEM) instead of the system's.", "file"},
        {"mqtt-cert", "Client certificate <file> (PEM), with --mqtt-key.", "file"},
        {"mqtt-key", "The client certificate's key <file> (PEM).", "file"},
        {"mqtt-user", "User name at the broker.", "name"},
        {"mqtt-password-file",
         "The password is the first line of <file>; else the environment's LT_MQTT_PASSWORD, "
         "if set.",
         "file"},
        {"mqtt-version", "MQTT protocol <version>: 5 (the default) or 3.1.1.", "version"},
        {"mqtt-keepalive",
         "Keep-alive <seconds> (10): a publisher gone silent is offline "
         "after about one and a half of them.",
         "seconds"},
        {"topic-root", "Topics under <root> (lt).", "root"},
        {"id", "The sensor's topic level <id> (series_model-code_by-id-name).", "id"},
        {"rate",
         "At most <hz> measurements a second: the newest as each slot opens, the others left "
         "out (every one).",
         "hz"},
        {"stats-every",
         "Every <seconds> the figures of the measurements since the last ones to ROOT/ID/stats "
         "(n, mean, s, Cp, Cpk against the tolerance band, as measure --stats --json).",
         "seconds"},
    });
}

// Checks the options one after another and stops at the first bad one. Values are stored as they
// are read, so after any result but kDone the settings may be half filled and must not be used.
int ReadPublishSettings(const CommandLine& line, PublishSettings* s) {
    const QCommandLineParser& p = line.parser();
    BrokerSettings& b = s->broker;
    if (!p.isSet("mqtt")) return line.usageError("--mqtt HOST[:PORT] is needed");
    // Naming authorities or a client certificate turns TLS on without --mqtt-tls. This has to be
    // settled before the port, whose default depends on it.
    b.tls = p.isSet("mqtt-tls") || p.isSet("mqtt-ca") || p.isSet("mqtt-cert");
    const QString address = p.value("mqtt");
    // The last colon divides host and port: "broker:1884" gives "broker" and 1884, while "broker"
    // alone gives 1883, or 8883 with TLS. "broker:" leaves an empty port text, which fails to
    // convert and is refused.
    const qsizetype colon = address.lastIndexOf(':');
    b.host = (colon < 0 ? address : address.left(colon)).toStdString();
    // Stays true when no port is given, since only toInt writes to it; the later conversions use
    // the same flag again.
    bool ok = true;
    b.port = colon < 0 ? (b.tls ? kMqttTlsPort : kMqttPort) : address.mid(colon + 1).toInt(&ok);
    if (b.host.empty() || !ok || b.port < 1 || b.port > 65535)
        return line.usageError("--mqtt wants HOST or HOST:PORT (port 1 to 65535)");
    b.caFile = p.value("mqtt-ca").toStdString();
    b.certFile = p.value("mqtt-cert").toStdString();
    b.keyFile = p.value("mqtt-key").toStdString();
    // Both empty or both set passes. A key alone, which does not turn TLS on above, is refused
    // here.
    if (b.certFile.empty() != b.keyFile.empty())
        return line.usageError("--mqtt-cert and --mqtt-key go together");
    b.user = p.value("mqtt-user").toStdString();
    // The file takes precedence: once the option is given, the environment is not consulted, even
    // if the file turns out empty. An unreadable file ends the command, and the message names the
    // path only.
    if (p.isSet("mqtt-password-file")) {
        std::string password;
        if (!ReadPasswordFile(p.value("mqtt-password-file"), &password))
            return Fail(kUsageOrPort, "the password file cannot be read: " +
                                          p.value("mqtt-password-file").toStdString());
        if (!password.empty()) b.password = password;  // an empty file: no password
    } else if (const char* password = std::getenv(kPasswordVariable)) {
        b.password = password;
    }
    const QString version = p.value("mqtt-version");
    if (!version.isEmpty() && version != "5" && version != "3.1.1")
        return line.usageError("--mqtt-version takes 5 or 3.1.1");
    // An option left out gives empty text, which passes the check above and selects version 5
    // here.
    b.mqtt5 = version != "3.1.1";
    if (p.isSet("mqtt-keepalive")) {
        // Text that is no whole number clears `ok`, so "10s" is refused like a value out of range.
        b.keepAlive = p.value("mqtt-keepalive").toInt(&ok);
        if (!ok || b.keepAlive < 5 || b.keepAlive > kLongestKeepAlive)
            return line.usageError("--mqtt-keepalive takes 5 to 65535 seconds");
    }
    if (p.isSet("topic-root")) {
        if (!IsTopicRoot(p.value("topic-root")))
            return line.usageError(
                "--topic-root takes topic levels without + or # or an empty one");
        // Reached only with a root that passed; without the option the default "lt" stays.
        s->topicRoot = p.value("topic-root").toStdString();
    }
    if (p.isSet("id")) {
        if (!IsTopicLevel(p.value("id")))
            return line.usageError("--id takes one topic level (no /, + or #)");
        // Without the option the id stays empty, which PublishSettings takes as a request to make
        // one from the sensor.
        s->id = p.value("id").toStdString();
    }
    if (p.isSet("rate")) {
        s->rate = p.value("rate").toDouble(&ok);
        // Zero is refused here although it means "every one" in PublishSettings: that is had by
        // leaving the option out.
        if (!ok || s->rate <= 0) return line.usageError("--rate takes a positive number");
    }
    if (p.isSet("stats-every")) {
        s->statsEvery = p.value("stats-every").toDouble(&ok);
        // As with the rate, an explicit 0 is refused; leaving the option out is what keeps the
        // stats topic off.
        if (!ok || s->statsEvery < kShortestStatsInterval || s->statsEvery > kLongestStatsInterval)
            return line.usageError("--stats-every takes 0.1 to 86400 seconds");
    }
    return kDone;
}

}  // namespace cli
