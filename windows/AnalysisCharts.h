#pragma once

#include "course/ItemAnalysis.h"

#include <QChartView>
#include <QPointF>
#include <array>
#include <utility>
#include <vector>

class QScatterSeries;

// The charts of the analysis window. Each draws its background, texts and grid in the colours of the
// window's skin, read from its palette whenever the skin changes, so that it stays readable on a
// dark skin as on the default look; the series keep colours of their own that stand out on both.
class AnalysisChart : public QChartView {
    Q_OBJECT
public:
    explicit AnalysisChart(QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void useSkinColours();
};

// Attempts by stored points, 0 to 40.
class HistogramChart : public AnalysisChart {
    Q_OBJECT
public:
    explicit HistogramChart(QWidget* parent);
    void setHistogram(const std::array<int, 41>& attempts);
};

// How often the top and the bottom group chose each answer of one question.
class OptionsChart : public AnalysisChart {
    Q_OBJECT
public:
    explicit OptionsChart(QWidget* parent);
    // Nothing: an empty chart.
    void setQuestion(const ItemAnalysis::Question* question);
};

// Facility against discrimination, one point per question that has a facility; flagged questions in
// their own colour. A question whose discrimination is undefined (every draw right, or every draw wrong)
// stands at 0, drawn hollow. A click on a point tells its question's id.
class ScatterChart : public AnalysisChart {
    Q_OBJECT
public:
    explicit ScatterChart(QWidget* parent);
    void setQuestions(const std::vector<ItemAnalysis::Question>& questions);
    // Where the question's point is drawn, in the view's coordinates; nothing when it has none.
    std::optional<QPoint> pointOf(qint64 id) const;

Q_SIGNALS:
    void questionClicked(qint64 id);

private:
    void pointClicked(const QPointF& point, const std::vector<std::pair<QPointF, qint64>>& points);

    QScatterSeries* plain = nullptr;
    QScatterSeries* flagged = nullptr;
    QScatterSeries* undefined = nullptr;
    std::vector<std::pair<QPointF, qint64>> plainPoints;
    std::vector<std::pair<QPointF, qint64>> flaggedPoints;
    std::vector<std::pair<QPointF, qint64>> undefinedPoints;
};
