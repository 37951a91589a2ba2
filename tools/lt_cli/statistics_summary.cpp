/*
 * Renders a pair of statistics, positions in pixels and calibrated values in millimetres, as a
 * text table or a JSON object. Both forms take a Summary() and send the optional figures through a
 * small helper, which puts "-" or null for a missing one. The counts, the band and the figures
 * that depend on it come from the positions alone.
 */
#include "tools/lt_cli/statistics_summary.h"

#include <QJsonValue>
#include <cstdio>
#include <optional>

namespace cli {

namespace {

// `format` must take exactly one double; a result beyond 63 characters is cut.
std::string Figure(const std::optional<double>& value, const char* format) {
    if (!value) return "-";
    char text[64];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

QJsonValue Json(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The five keys are present even when a figure is undefined; its value is null then.
QJsonObject SeriesJson(const stats::Figures& f) {
    return {{"mean", Json(f.mean)},
            {"s", Json(f.s)},
            {"min", Json(f.min)},
            {"max", Json(f.max)},
            {"range", Json(f.range)}};
}

}  // namespace

std::string SummaryText(const stats::Statistics& positions, const stats::Statistics& millimetres) {
    const stats::Figures p = positions.Summary();
    const stats::Figures m = millimetres.Summary();
    std::string text = "statistics: " + std::to_string(p.n) +
                       " values, no object: " + std::to_string(p.noObject) + "\n";
    char line[160];
    // The widths, 6 and twice 16, must match those of the rows below or the columns shift.
    std::snprintf(line, sizeof line, "  %-6s %16s %16s\n", "", "position [pixel]",
                  "calibrated [mm]");
    text += line;
    // Pointers to members let one loop read the same figure from both summaries.
    const struct {
        const char* name;
        std::optional<double> stats::Figures::*figure;
    } rows[] = {{"mean", &stats::Figures::mean},
                {"s", &stats::Figures::s},
                {"min", &stats::Figures::min},
                {"max", &stats::Figures::max},
                {"range", &stats::Figures::range}};
    for (const auto& row : rows) {
        // The strings from Figure() live until the call ends, so their c_str() may be passed
        // directly.
        std::snprintf(line, sizeof line, "  %-6s %16s %16s\n", row.name,
                      Figure(p.*row.figure, "%.4f").c_str(), Figure(m.*row.figure, "%.6f").c_str());
        text += line;
    }
    if (const auto& band = positions.band()) {
        // The share is a fraction: 0.985 is shown as 98.50, and a missing one stays missing
        // instead of becoming 0.
        const std::optional<double> percent =
            p.inBandShare ? std::optional<double>(*p.inBandShare * 100.0) : std::nullopt;
        std::snprintf(line, sizeof line, "  in band %g to %g pixel: %s %%   Cp %s   Cpk %s\n",
                      band->lower, band->upper, Figure(percent, "%.2f").c_str(),
                      Figure(p.cp, "%.3f").c_str(), Figure(p.cpk, "%.3f").c_str());
    } else {
        std::snprintf(line, sizeof line, "  no band: no share inside, no Cp, no Cpk\n");
    }
    text += line;
    return text;
}

// Unlike the text, "inBand" stays a fraction here, 0.985 and not 98.5.
QJsonObject SummaryJson(const stats::Statistics& positions, const stats::Statistics& millimetres) {
    const stats::Figures p = positions.Summary();
    const auto& band = positions.band();
    return {
        {"n", static_cast<qint64>(p.n)},
        {"noObject", static_cast<qint64>(p.noObject)},
        {"pixel", SeriesJson(p)},
        {"mm", SeriesJson(millimetres.Summary())},
        {"band", band ? QJsonValue(QJsonObject{{"lower", band->lower}, {"upper", band->upper}})
                      : QJsonValue(QJsonValue::Null)},
        {"inBand", Json(p.inBandShare)},
        {"cp", Json(p.cp)},
        {"cpk", Json(p.cpk)},
    };
}

}  // namespace cli
