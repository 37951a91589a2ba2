#include "platform/graphs/graph_table.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_legend.h"
#include "platform/graphs/graph_palette.h"

namespace lt::platform {

namespace {

// Something drawn on the data layer, with the points it gives the table: a line's or a
// trace's points with their y, a mark's x positions (a cursor has no y, a rectangle's
// height only shows where it is).
struct Series {
    enum class Kind { Line, Rectangle, Cursor };
    Kind kind = Kind::Line;
    QColor colour;
    bool dashed = false;
    std::vector<std::pair<double, double>> points;
    bool mark() const { return kind != Kind::Line; }
};

template <typename Container>
void TakePoints(const Container& data, Series* series) {
    for (auto point = data.constBegin(); point != data.constEnd(); ++point)
        series->points.emplace_back(point->key, point->value);
}

bool Dashed(const QPen& pen) {
    return pen.style() != Qt::SolidLine;
}

std::optional<Series> SeriesOf(const QCPLayerable* child) {
    if (!child->visible()) return std::nullopt;
    Series series;
    if (const auto* graph = qobject_cast<const QCPGraph*>(child)) {
        TakePoints(*graph->data(), &series);
        series.colour = graph->pen().color();
        series.dashed = Dashed(graph->pen());
    } else if (const auto* curve = qobject_cast<const QCPCurve*>(child)) {
        TakePoints(*curve->data(), &series);
        series.colour = curve->pen().color();
        series.dashed = Dashed(curve->pen());
    } else if (const auto* rect = qobject_cast<const QCPItemRect*>(child)) {
        series.kind = Series::Kind::Rectangle;
        series.colour =
            rect->brush().style() == Qt::NoBrush ? rect->pen().color() : rect->brush().color();
        for (const double x : {rect->topLeft->coords().x(), rect->bottomRight->coords().x()})
            series.points.emplace_back(x, x);
        std::sort(series.points.begin(), series.points.end());
    } else if (const auto* line = qobject_cast<const QCPItemStraightLine*>(child)) {
        const double x = line->point1->coords().x();
        if (x != line->point2->coords().x()) return std::nullopt;  // not a cursor
        series.kind = Series::Kind::Cursor;
        series.colour = line->pen().color();
        series.dashed = Dashed(line->pen());
        series.points.emplace_back(x, x);
    } else {
        return std::nullopt;
    }
    return series;
}

// The legend entry that names `series`: its colour, and a block for a rectangle, a line or
// a dash for anything else (the same kind of line preferred); -1 for none.
int EntryOf(const Series& series, const std::vector<LegendEntry>& entries,
            const QPalette& palette) {
    int sameColour = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry& entry = entries[i];
        if (ShownColour(entry.colour, palette).rgb() != series.colour.rgb()) continue;
        const bool block = entry.sample == LegendEntry::Sample::Block;
        if ((series.kind == Series::Kind::Rectangle) != block) continue;
        if (block || (entry.sample == LegendEntry::Sample::Dash) == series.dashed)
            return static_cast<int>(i);
        if (sameColour < 0) sameColour = static_cast<int>(i);
    }
    return sameColour;
}

// An axis title as name and unit: "value [pixel]" gives "value" and "pixel".
struct Quantity {
    QString name;
    QString unit;
};

Quantity QuantityOf(const QCPAxis* axis) {
    const QString title = axis->label().trimmed();
    const qsizetype open = title.lastIndexOf('[');
    const qsizetype close = title.lastIndexOf(']');
    if (open < 0 || close < open) return {title, {}};
    return {title.left(open).trimmed(), title.mid(open + 1, close - open - 1).trimmed()};
}

QString WithUnit(const QString& name, const QString& unit) {
    return unit.isEmpty() ? name : QStringLiteral("%1 [%2]").arg(name, unit);
}

// A plot the legend does not name: the y axis's name on a graph without a legend.
QString UnnamedColumn(const std::vector<LegendEntry>& entries, const Quantity& y) {
    if (!entries.empty()) return QStringLiteral("other");
    return y.name.isEmpty() ? QStringLiteral("y") : y.name;
}

// Names given to several columns are numbered in the order the graph draws them.
void NumberRepeatedNames(QStringList* names) {
    std::map<QString, int> uses, seen;
    for (const QString& name : *names) ++uses[name];
    for (QString& name : *names)
        if (uses[name] > 1) name += QStringLiteral(" %1").arg(++seen[name]);
}

struct Cell {
    double x;
    size_t column;
    double value;
};

// One row a distinct x, or as many as the column with the most points at that x needs.
std::vector<GraphTable::Row> RowsOf(std::vector<Cell> cells, size_t columns) {
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.x < b.x; });
    std::vector<GraphTable::Row> rows;
    for (size_t i = 0; i < cells.size();) {
        const size_t first = rows.size();
        std::vector<size_t> used(columns, 0);
        size_t j = i;
        for (; j < cells.size() && cells[j].x == cells[i].x; ++j) {
            const size_t row = first + used[cells[j].column]++;
            if (row == rows.size())
                rows.push_back({cells[i].x, std::vector<std::optional<double>>(columns)});
            if (!std::isnan(cells[j].value)) rows[row].values[cells[j].column] = cells[j].value;
        }
        i = j;
    }
    return rows;
}

// The data layer, or while the graph is held the copy of it on screen (graph_hold.h).
const QCPLayer* ShownDataLayer(const GraphControl* graph) {
    const QCPLayer* live = graph->layer(QStringLiteral("main"));
    const QCPLayer* held = graph->layer(QStringLiteral("held"));
    return !live->visible() && held ? held : live;
}

}  // namespace

GraphTable TableOf(const GraphControl* graph) {
    const std::vector<LegendEntry> entries = LegendEntries(graph);
    const Quantity x = QuantityOf(graph->xAxis);
    const Quantity y = QuantityOf(graph->yAxis);
    QStringList names, units;
    std::vector<Cell> cells;
    for (const QCPLayerable* child : ShownDataLayer(graph)->children()) {
        const std::optional<Series> series = SeriesOf(child);
        if (!series) continue;
        const int entry = EntryOf(*series, entries, graph->palette());
        if (entry < 0 && series->mark()) continue;
        names << (entry >= 0 ? entries[static_cast<size_t>(entry)].name
                             : UnnamedColumn(entries, y));
        units << (series->mark() ? x.unit : y.unit);
        for (const auto& [px, py] : series->points)
            if (!std::isnan(px)) cells.push_back({px, static_cast<size_t>(names.size() - 1), py});
    }
    NumberRepeatedNames(&names);
    GraphTable table;
    const QString xTitle = graph->xAxis->label().trimmed();
    table.titles << (xTitle.isEmpty() ? QStringLiteral("x") : xTitle);
    for (qsizetype i = 0; i < names.size(); ++i) table.titles << WithUnit(names[i], units[i]);
    table.rows = RowsOf(std::move(cells), static_cast<size_t>(names.size()));
    return table;
}

}  // namespace lt::platform
