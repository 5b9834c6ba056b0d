/*
 * Turns item analysis results into three Qt charts: a histogram of points, paired bars for the
 * answers of one question, and a scatter plot whose points can be clicked. Each setter empties the
 * chart, builds new series and axes from its argument, joins them, and colours the result last.
 * The constructors call the setters with empty data, so axes stand in the chart from the start.
 * The scatter plot also keeps its points beside their question ids, which serves both clicks and
 * lookups by id.
 */
#include "windows/AnalysisCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QEvent>
#include <QLegend>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <limits>

namespace {
// Series colours that stand out on a light and on a dark background alike.
const QColor blue(0x2f, 0x7f, 0xd8);
const QColor red(0xe0, 0x44, 0x3c);
const QColor green(0x2f, 0x9e, 0x55);
const QColor orange(0xd9, 0x82, 0x2b);

// A count axis from 0 with whole-number ticks, at most five of them.
void countRange(QValueAxis* axis, int highest) {
    // With no counts the range is still 0 to 1, so the axis never collapses to a single value.
    const int top = std::max(1, highest);
    axis->setRange(0, top);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    // A quarter of the top, rounded up in whole numbers: a top of 10 gives 13 / 4 = 3 and ticks at
    // 0, 3, 6, 9; a top of 1 gives 1, so the interval is never 0.
    axis->setTickInterval((top + 3) / 4);
    axis->setLabelFormat(QStringLiteral("%d"));
}

// The chart owns the axis once it is added. The caller still has to attach it to a series, or the
// series is not scaled by it.
QValueAxis* valueAxis(QChart* chart, Qt::Alignment alignment, const QString& title) {
    auto* axis = new QValueAxis(chart);
    axis->setTitleText(title);
    chart->addAxis(axis, alignment);
    return axis;
}

// Removing the series also deletes them, so pointers kept to them are dead until the setter
// assigns new ones.
void clear(QChart* chart) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        // removeAxis hands ownership back to the caller; without the delete, old axes would pile
        // up as children of the chart with each refill.
        delete axis;
    }
}
} // namespace

AnalysisChart::AnalysisChart(QWidget* parent)
    : QChartView(new QChart, parent) {
    setRenderHint(QPainter::Antialiasing);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    chart()->legend()->setAlignment(Qt::AlignBottom);
}

// Colours only the axes that exist at the time of the call, which is why each setter calls it
// after adding its own.
void AnalysisChart::useSkinColours() {
    const QColor text = palette().color(QPalette::WindowText);
    const QColor background = window()->palette().color(QPalette::Window);
    QColor grid = text;
    // 60 of 255, about a quarter opaque, keeps the grid fainter than the axis lines drawn in the
    // same colour.
    grid.setAlpha(60);
    QChart* drawn = chart();
    drawn->setBackgroundBrush(background);
    drawn->setTitleBrush(text);
    drawn->legend()->setLabelColor(text);
    setBackgroundBrush(background);
    for (QAbstractAxis* axis : drawn->axes()) {
        axis->setLabelsColor(text);
        axis->setTitleBrush(text);
        axis->setLinePenColor(text);
        axis->setGridLineColor(grid);
    }
}

void AnalysisChart::changeEvent(QEvent* event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
        useSkinColours();
    }
}

void AnalysisChart::showEvent(QShowEvent* event) {
    QChartView::showEvent(event);
    // The background comes from the enclosing window, which may not have been settled when the
    // constructor coloured the chart, so the colours are read again on showing.
    useSkinColours();
}

HistogramChart::HistogramChart(QWidget* parent)
    : AnalysisChart(parent) {
    chart()->setTitle(QStringLiteral("Баллы попыток"));
    chart()->legend()->hide();
    // The empty braces make an array of 41 zeros: axes without visible bars.
    setHistogram({});
}

void HistogramChart::setHistogram(const std::array<int, 41>& attempts) {
    QChart* drawn = chart();
    clear(drawn);
    auto* counts = new QBarSet(QStringLiteral("Попыток"));
    counts->setColor(blue);
    counts->setBorderColor(blue);
    int highest = 0;
    // The position in the set is the bar's place on the axis, so the count at index 12 stands over
    // 12 points.
    for (const int count : attempts) {
        *counts << count;
        highest = std::max(highest, count);
    }
    auto* series = new QBarSeries;
    series->append(counts);
    series->setBarWidth(0.9);
    drawn->addSeries(series);
    QValueAxis* points = valueAxis(drawn, Qt::AlignBottom, QStringLiteral("Баллы"));
    // Bars are centred on whole numbers; the half unit at each end keeps the bars for 0 and 40
    // from being cut in two.
    points->setRange(-0.5, 40.5);
    points->setTickType(QValueAxis::TicksDynamic);
    points->setTickAnchor(0);
    points->setTickInterval(5);
    points->setLabelFormat(QStringLiteral("%d"));
    QValueAxis* number = valueAxis(drawn, Qt::AlignLeft, QStringLiteral("Попыток"));
    countRange(number, highest);
    // A series can be attached only to an axis of the same chart, so both must have been added
    // before this.
    series->attachAxis(points);
    series->attachAxis(number);
    useSkinColours();
}

OptionsChart::OptionsChart(QWidget* parent)
    : AnalysisChart(parent) {
    chart()->setTitle(QStringLiteral("Выбор ответов в группах"));
    setQuestion(nullptr);
}

void OptionsChart::setQuestion(const ItemAnalysis::Question* question) {
    QChart* drawn = chart();
    clear(drawn);
    auto* top = new QBarSet(QStringLiteral("Верхние 27 %"));
    auto* bottom = new QBarSet(QStringLiteral("Нижние 27 %"));
    top->setColor(green);
    top->setBorderColor(green);
    bottom->setColor(orange);
    bottom->setBorderColor(orange);
    QStringList categories;
    int highest = 0;
    // The index is the answer's letter: 0 is A, 4 is E. With a key of "C" the third category reads
    // "C ✓".
    for (int option = 0; option < 5; ++option) {
        const QString letter(QChar(u'A' + option));
        categories << (question && question->key == letter ? letter + QStringLiteral(" ✓") : letter);
        const int fromTop = question ? question->top.options[size_t(option)] : 0;
        const int fromBottom = question ? question->bottom.options[size_t(option)] : 0;
        *top << fromTop;
        *bottom << fromBottom;
        highest = std::max({highest, fromTop, fromBottom});
    }
    // The sixth category pairs with the sixth value of both sets. Bars and categories match by
    // position alone, so they must be appended in the same order.
    categories << QStringLiteral("нет");
    *top << (question ? question->top.unanswered : 0);
    *bottom << (question ? question->bottom.unanswered : 0);
    auto* series = new QBarSeries;
    series->append(top);
    series->append(bottom);
    drawn->addSeries(series);
    auto* letters = new QBarCategoryAxis(drawn);
    letters->append(categories);
    drawn->addAxis(letters, Qt::AlignBottom);
    QValueAxis* number = valueAxis(drawn, Qt::AlignLeft, QStringLiteral("Выбрали"));
    countRange(number, highest);
    series->attachAxis(letters);
    series->attachAxis(number);
    useSkinColours();
}

ScatterChart::ScatterChart(QWidget* parent)
    : AnalysisChart(parent) {
    chart()->setTitle(QStringLiteral("Лёгкость и различение"));
    setQuestions({});
}

void ScatterChart::setQuestions(const std::vector<ItemAnalysis::Question>& questions) {
    QChart* drawn = chart();
    clear(drawn);
    plain = new QScatterSeries;
    plain->setName(QStringLiteral("без отметок"));
    flagged = new QScatterSeries;
    flagged->setName(QStringLiteral("с отметками"));
    undefined = new QScatterSeries;
    undefined->setName(QStringLiteral("различение не определено"));
    for (auto [series, colour, shape] : {std::tuple{plain, blue, QScatterSeries::MarkerShapeCircle},
                                         std::tuple{flagged, red, QScatterSeries::MarkerShapeRectangle},
                                         std::tuple{undefined, red, QScatterSeries::MarkerShapeRectangle}}) {
        series->setColor(colour);
        series->setBorderColor(colour);
        series->setMarkerShape(shape);
        series->setMarkerSize(10);
    }
    // Hollow: the outline alone, thick enough to be seen.
    undefined->setBrush(Qt::NoBrush);
    // The hollow look has to be set after the loop, since setColor there gives the marker a fill.
    undefined->setPen(QPen(red, 2));
    // The lists mirror the three series and are emptied with them; otherwise old ids would answer
    // clicks on new points.
    plainPoints.clear();
    flaggedPoints.clear();
    undefinedPoints.clear();
    for (const ItemAnalysis::Question& question : questions) {
        // Without a facility there is no place on the horizontal axis, so the question enters
        // neither a series nor a list.
        if (!question.facility) {
            continue;
        }
        const QPointF point(*question.facility, question.discrimination.value_or(0));
        const bool marked = !question.flags.empty();
        // A missing discrimination outweighs flags: a flagged question without one goes to the
        // undefined series. The next line repeats the same choice for the list, and the two must
        // stay alike.
        QScatterSeries* series = !question.discrimination ? undefined : marked ? flagged : plain;
        auto& points = !question.discrimination ? undefinedPoints : marked ? flaggedPoints : plainPoints;
        series->append(point);
        points.emplace_back(point, question.id);
    }
    for (QScatterSeries* series : {plain, flagged, undefined}) {
        drawn->addSeries(series);
    }
    // A little room beyond the ends, so that a question everybody or nobody got right shows its whole
    // marker.
    QValueAxis* facility = valueAxis(drawn, Qt::AlignBottom, QStringLiteral("Лёгкость"));
    facility->setRange(-0.05, 1.05);
    facility->setTickType(QValueAxis::TicksDynamic);
    facility->setTickAnchor(0);
    facility->setTickInterval(0.2);
    facility->setLabelFormat(QStringLiteral("%.1f"));
    QValueAxis* discrimination = valueAxis(drawn, Qt::AlignLeft, QStringLiteral("Различение"));
    discrimination->setRange(-1.05, 1.05);
    // Ticks are counted from the anchor, giving -1, -0.5, 0, 0.5 and 1. A fixed number of ticks
    // would be spread from the ends of the range and start at -1.05.
    discrimination->setTickType(QValueAxis::TicksDynamic);
    discrimination->setTickAnchor(0);
    discrimination->setTickInterval(0.5);
    discrimination->setLabelFormat(QStringLiteral("%.1f"));
    for (QScatterSeries* series : {plain, flagged, undefined}) {
        series->attachAxis(facility);
        series->attachAxis(discrimination);
    }
    // Each series searches its own list, so a click on a hollow marker cannot give the id of a
    // filled one at the same spot. The connections end when the series are deleted at the next
    // refill.
    connect(plain, &QScatterSeries::clicked, this,
            [this](const QPointF& point) { pointClicked(point, plainPoints); });
    connect(flagged, &QScatterSeries::clicked, this,
            [this](const QPointF& point) { pointClicked(point, flaggedPoints); });
    connect(undefined, &QScatterSeries::clicked, this,
            [this](const QPointF& point) { pointClicked(point, undefinedPoints); });
    useSkinColours();
}

// Finds the id by the nearest stored point rather than by equality, measured in axis units, not
// pixels. The squared distance is enough for comparing.
void ScatterChart::pointClicked(const QPointF& point, const std::vector<std::pair<QPointF, qint64>>& points) {
    // The series tells the point clicked as it holds it; two questions on one spot give the first.
    double nearest = std::numeric_limits<double>::max();
    std::optional<qint64> id;
    for (const auto& [at, question] : points) {
        const QPointF apart = at - point;
        const double distance = QPointF::dotProduct(apart, apart);
        // The strict comparison keeps the earlier entry on a tie: if ids 7 and 9 share a point, 7
        // is told.
        if (distance < nearest) {
            nearest = distance;
            id = question;
        }
    }
    if (id) {
        Q_EMIT questionClicked(*id);
    }
}

std::optional<QPoint> ScatterChart::pointOf(qint64 id) const {
    for (const auto& [points, series] : {std::pair{&plainPoints, plain}, std::pair{&flaggedPoints, flagged},
                                         std::pair{&undefinedPoints, undefined}}) {
        for (const auto& [at, question] : *points) {
            if (question == id) {
                // Goes from axis values to the chart's coordinates, then to the scene, then to the
                // view; the series supplies the axes for the first step.
                return mapFromScene(chart()->mapToScene(chart()->mapToPosition(at, series)));
            }
        }
    }
    return std::nullopt;
}
