// lt-cli publish: what the command line asks of the publisher.
#pragma once

#include <string>

#include "tools/lt_cli/broker.h"
#include "tools/lt_cli/cli.h"

namespace cli {

struct PublishSettings {
    BrokerSettings broker;
    std::string topicRoot = "lt";
    std::string id;         // empty: made from the sensor's identification and device
    double rate = 0;        // measurements a second at most; 0 every one
    double statsEvery = 0;  // seconds between the stats topic's figures; 0: none
};

// The publisher's options on the command's parser.
void AddPublishOptions(CommandLine& line);
// Reads them (the password from its file or the environment); kDone or the usage error's
// exit code.
int ReadPublishSettings(const CommandLine& line, PublishSettings* settings);

}  // namespace cli
