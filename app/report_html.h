// The commissioning report as one self-contained HTML page: the values it shows are
// gathered elsewhere (app/report_contents.h); this only writes them down, every text
// escaped, the style inline and the pictures embedded. The page is well-formed XML as
// well, so that any XML reader takes it apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One parameter in both of the sensor's memories.
struct ReportParameter {
    std::string section;  // as in the parameter file
    std::string key;      // its name, as in the parameter file
    std::string unit;     // where the panel shows one
    std::string ram;      // as the panel shows it: ring items by their text
    std::string eeprom;
    // As the parameter file writes them (kept in the page for programs that read it);
    // none where the memory was not read.
    std::optional<int64_t> ramRaw;
    std::optional<int64_t> eepromRaw;
    bool differs = false;
};

// One row of the statistics view.
struct ReportFigure {
    std::string label;
    std::string pixels;
    std::string millimetres;
};

struct ReportPicture {
    std::string title;
    std::string pngDataUrl;  // "data:image/png;base64,..."; empty: `note` says why
    int width = 0;           // as shown in the page
    int height = 0;
    std::string note;
};

struct CommissioningReport {
    std::string programVersion;
    std::string date;  // YYYY-MM-DD
    std::string time;  // HH:MM:SS
    std::string computer;
    std::string device;
    long baud = 0;

    std::string series;
    std::string firmwareText;
    unsigned firmwareVersion = 0;
    unsigned modelCode = 0;
    std::vector<std::string> catalogueLines;  // the Calib panel's model box
    int sensorClass = 0;
    unsigned positionRange = 0;
    unsigned xflashRange = 0;
    unsigned videoFullScale = 0;

    bool ramRead = false;  // false: the sensor did not answer; its column stays empty
    bool eepromRead = false;
    std::vector<ReportParameter> parameters;

    std::string statisticsSource;  // empty: no figures
    std::vector<ReportFigure> statistics;

    std::vector<ReportPicture> pictures;
};

// Text for HTML content and attribute values: & < > " ' as entities.
std::string EscapeHtml(std::string_view text);
// The model as the catalogue's first line names it ("T-VEK-LT-20-CL"), without the dashes
// around it.
std::string ModelName(const CommissioningReport& report);
// "RAM and EEPROM agree.", "RAM differs from EEPROM: 3 values.", or why it is not known.
std::string AgreementText(const CommissioningReport& report);
std::string CommissioningReportHtml(const CommissioningReport& report);
