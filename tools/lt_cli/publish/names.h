// Names of a published sensor: its id in the topics, the topics, the time stamps. Plain
// C++, so that they are tested without the program around them.
#pragma once

#include <chrono>
#include <string>

namespace cli::publish {

// One topic level: letters, digits, '.', '_' and '-' stay, anything else (the separators
// and wildcards '/', '+', '#' among them) becomes '_'.
std::string TopicLevel(const std::string& text);
// The name the device has in `byIdFolder`: the device itself when it lies there, else the
// entry that leads to the same node, else the device's own file name.
std::string ByIdName(const std::string& device,
                     const std::string& byIdFolder = "/dev/serial/by-id");
// Series, model code and by-id name, as one topic level.
std::string DefaultSensorId(const std::string& series, unsigned modelCode,
                            const std::string& byIdName);
// "2027-01-03T20:27:16.123Z".
std::string UtcIsoTime(std::chrono::system_clock::time_point time);

}  // namespace cli::publish
