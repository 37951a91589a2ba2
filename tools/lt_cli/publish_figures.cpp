/*
 * Collects measurements for one interval and renders their figures as compact JSON. Each add files
 * a measurement as a value or, without edges, as a missing object; take summarises what has
 * gathered, writes it out and empties the collection for the next interval.
 */
#include "tools/lt_cli/publish_figures.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "display/gui.h"
#include "display/run_parameters.h"

namespace cli {

namespace {

// A figure that cannot be given becomes JSON null, so its key stays in the object.
QJsonValue ValueOf(const std::optional<double>& figure) {
    return figure ? QJsonValue(*figure) : QJsonValue();
}

}  // namespace

void IntervalFigures::add() {
    const Band band = IndicatorBand(ReadRunParameters(ClLayoutInUse()));
    // The band is set anew with each measurement, so changed run parameters count from the next
    // add on.
    values_.SetBand(stats::Band{static_cast<double>(band.lower), static_cast<double>(band.upper)});
    if (edgeCount == 0)
        values_.AddNoObject();
    else
        values_.Add(measValue);
}

std::string IntervalFigures::take(double seconds) {
    const stats::Figures f = values_.Summary();
    const std::optional<stats::Band>& band = values_.band();
    const QJsonObject o{{"interval", seconds},
                        {"n", static_cast<qint64>(f.n)},
                        {"noObject", static_cast<qint64>(f.noObject)},
                        {"mean", ValueOf(f.mean)},
                        {"s", ValueOf(f.s)},
                        {"min", ValueOf(f.min)},
                        {"max", ValueOf(f.max)},
                        {"inBand", ValueOf(f.inBandShare)},
                        {"cp", ValueOf(f.cp)},
                        {"cpk", ValueOf(f.cpk)},
                        {"lower", band ? QJsonValue(band->lower) : QJsonValue()},
                        {"upper", band ? QJsonValue(band->upper) : QJsonValue()}};
    // Comes after the object is built, because `band` above refers into values_.
    values_.Reset();
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace cli
