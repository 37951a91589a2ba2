/*
 * Turns a filled report into the text of one page, with no reading or writing outside its
 * argument. Small helpers build cells and rows, section functions join these into headed tables or
 * pictures, and CommissioningReportHtml sets the sections in order inside the page frame. Text
 * from the report is escaped at the innermost helper that writes it, so the outer functions join
 * finished markup and must not escape it again. There is no shared state: each function returns a
 * new string.
 */
#include "app/report_html.h"

#include <algorithm>

namespace {

// Goes into the style element unescaped, so it must stay free of & and < for the page to remain
// well-formed XML.
constexpr const char* kStyle =
    "body{font-family:sans-serif;font-size:10pt;margin:1.5em;color:#000}"
    "h1{font-size:16pt;margin-bottom:0.2em}h2{font-size:12pt;margin-top:1.4em}"
    "table{border-collapse:collapse}"
    "th,td{border:1px solid #808080;padding:2px 6px;text-align:left;vertical-align:top}"
    "th{background:#e0e0e0}td.value{text-align:right}"
    "tr.differs td{background:#ffe0e0;font-weight:bold}"
    "p.agree{font-weight:bold}img{max-width:100%;height:auto;border:1px solid #808080}";

// One element with escaped text.
std::string Element(const char* tag, std::string_view text, const char* cls = nullptr) {
    // Only the text is escaped; tag and cls are written as they stand and must be plain names from
    // the code, not report data.
    std::string open = std::string("<") + tag;
    if (cls) open += std::string(" class=\"") + cls + "\"";
    return open + ">" + EscapeHtml(text) + "</" + tag + ">";
}

// Cells are plain text, since Element escapes them; markup passed in would show as characters.
std::string Row(const std::vector<std::string>& cells, const char* cellTag = "td") {
    std::string row = "<tr>";
    for (const std::string& c : cells) row += Element(cellTag, c);
    return row + "</tr>\n";
}

std::string Pair(const char* label, std::string_view value) {
    return "<tr>" + Element("th", label) + Element("td", value) + "</tr>\n";
}

// Lines that are empty or hold only spaces are skipped and leave no separator behind: "A", " ",
// "B" with "; " gives "A; B".
std::string Joined(const std::vector<std::string>& lines, const char* between) {
    std::string text;
    for (const std::string& line : lines) {
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        text += (text.empty() ? "" : between) + line;
    }
    return text;
}

std::string Title(const CommissioningReport& r) {
    const std::string model = ModelName(r);
    return "Commissioning report" + (model.empty() ? std::string() : " " + model);
}

std::string ReportSection(const CommissioningReport& r) {
    return "<h2>Report</h2>\n<table>\n" + Pair("Date and time", r.date + " " + r.time) +
           Pair("Computer", r.computer) +
           Pair("Connection", r.device + " at " + std::to_string(r.baud) + " baud") +
           Pair("Program", "T-VEK-LT-Zazir Version " + r.programVersion) + "</table>\n";
}

std::string SensorSection(const CommissioningReport& r) {
    return "<h2>Sensor</h2>\n<table>\n" + Pair("Series", r.series) +
           Pair("Firmware", r.firmwareText) +
           Pair("Firmware version", std::to_string(r.firmwareVersion)) +
           Pair("Model code", std::to_string(r.modelCode)) +
           Pair("Model", Joined(r.catalogueLines, "; ")) +
           Pair("Sensor class", std::to_string(r.sensorClass)) +
           Pair("Position range", std::to_string(r.positionRange)) +
           Pair("X-FLASH range", std::to_string(r.xflashRange)) +
           Pair("Video full scale", std::to_string(r.videoFullScale)) + "</table>\n";
}

// A value as shown, its raw number in an attribute.
std::string ValueCell(const std::string& text, const std::optional<int64_t>& raw) {
    // The test is for presence, not for value: a raw 0 still writes data-raw="0", while a memory
    // that was not read gets no attribute.
    const std::string attribute = raw ? " data-raw=\"" + std::to_string(*raw) + "\"" : "";
    return "<td class=\"value\"" + attribute + ">" + EscapeHtml(text) + "</td>";
}

// Six cells, in the order of the headings in ParameterSection; a column added here needs its
// heading there.
std::string ParameterRow(const ReportParameter& p) {
    // Marked in words as well as by colour: the report may be printed in grey.
    return std::string(p.differs ? "<tr class=\"differs\">" : "<tr>") + Element("td", p.section) +
           Element("td", p.key) + Element("td", p.unit) + ValueCell(p.ram, p.ramRaw) +
           ValueCell(p.eeprom, p.eepromRaw) + Element("td", p.differs ? "differs" : "") + "</tr>\n";
}

std::string ParameterSection(const CommissioningReport& r) {
    std::string html = "<h2>Parameters</h2>\n" + Element("p", AgreementText(r), "agree") +
                       "\n<table>\n" +
                       Row({"Block", "Parameter", "Unit", "RAM", "EEPROM", ""}, "th");
    for (const ReportParameter& p : r.parameters) html += ParameterRow(p);
    return html + "</table>\n";
}

std::string StatisticsSection(const CommissioningReport& r) {
    // The source text decides: without it the section is left out, even if figures are present.
    if (r.statisticsSource.empty()) return {};
    std::string html = "<h2>Statistics</h2>\n" + Element("p", r.statisticsSource) + "\n<table>\n" +
                       Row({"", "pixel", "mm"}, "th");
    for (const ReportFigure& f : r.statistics) html += Row({f.label, f.pixels, f.millimetres});
    return html + "</table>\n";
}

// The picture at its size in the page (a printed page keeps the size, a browser
// narrows it to the window).
std::string Picture(const ReportPicture& p) {
    // Without image data the note stands in for the picture, under the heading PictureSection
    // writes.
    if (p.pngDataUrl.empty()) return Element("p", p.note);
    return "<p><img src=\"" + EscapeHtml(p.pngDataUrl) + "\" width=\"" + std::to_string(p.width) +
           "\" height=\"" + std::to_string(p.height) + "\" alt=\"" + EscapeHtml(p.title) +
           "\"/></p>";
}

std::string PictureSection(const CommissioningReport& r) {
    std::string html;
    for (const ReportPicture& p : r.pictures)
        html += Element("h2", p.title) + "\n" + Picture(p) + "\n";
    return html;
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // One pass over the source, so the & of an entity just added is not escaped again: "a<b"
    // becomes "a&lt;b". Other bytes are copied unchanged, so the text must already be in the UTF-8
    // the page declares.
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string ModelName(const CommissioningReport& r) {
    std::string model = r.catalogueLines.empty() ? std::string() : r.catalogueLines.front();
    // Trims only the ends, so "- T-VEK-LT-20-CL -" keeps its inner dashes. With nothing but dashes
    // and spaces the search gives npos and all is erased; the next line then gets npos + 1, which
    // is 0, and the result is empty.
    model.erase(0, model.find_first_not_of("- "));
    model.erase(model.find_last_not_of("- ") + 1);
    return model;
}

std::string AgreementText(const CommissioningReport& r) {
    // Tested before counting, because a count of 0 would otherwise read as agreement with a memory
    // that was never read.
    if (!r.ramRead || !r.eepromRead)
        return std::string("Not known whether RAM and EEPROM agree: the sensor's ") +
               (r.ramRead ? "EEPROM" : "RAM") + " was not read.";
    // Counts the flags set by whoever filled the report; the two values are not compared here.
    const auto n = std::count_if(r.parameters.begin(), r.parameters.end(),
                                 [](const ReportParameter& p) { return p.differs; });
    if (n == 0) return "RAM and EEPROM agree.";
    return "RAM differs from EEPROM: " + std::to_string(n) + (n == 1 ? " value." : " values.");
}

std::string CommissioningReportHtml(const CommissioningReport& r) {
    const std::string title = Title(r);
    return "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n"
           "<head>\n<meta charset=\"utf-8\"/>\n" +
           Element("title", title) + "\n<style>" + kStyle + "</style>\n</head>\n<body>\n" +
           Element("h1", title) + "\n" + ReportSection(r) + SensorSection(r) + ParameterSection(r) +
           StatisticsSection(r) + PictureSection(r) + "</body>\n</html>\n";
}
