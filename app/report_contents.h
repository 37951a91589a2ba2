// What the commissioning report shows, taken from the program as it is now: the
// computer, the connection, the sensor's identification, both of its parameter memories
// (read with GET's exchanges; the panels keep what they show, and RUN goes on as after a
// GET), and the statistics view's figures. The window adds the pictures.
#pragma once

#include <string>

#include "app/report_html.h"

// What is known without an exchange: date and time, computer, connection, identification.
CommissioningReport ReportOfIdentification();
// Reads the sensor's RAM and EEPROM into the report (when a sensor is connected), and
// the statistics view's figures.
void AddSensorMemoriesAndStatistics(CommissioningReport* report);
// Both.
CommissioningReport GatherCommissioningReport();
// "<model>_<YYYY-MM-DD>.<suffix>": the model as the catalogue names it ("T-VEK-LT-80"),
// else by its code ("LT-model-999").
std::string DefaultReportName(const CommissioningReport& report, const std::string& suffix);
