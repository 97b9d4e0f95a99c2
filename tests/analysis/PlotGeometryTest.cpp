#include <gtest/gtest.h>

#include <QStringList>
#include <limits>

#include "analysis/PlotGeometry.h"

namespace ankora {
namespace {

TEST(TimeScale, WidthAndSampleCountDecideTheStep) {
    const struct {
        int w, count;
        float zoom;
        int n;
        float step;
    } cases[] = {
        {800, 1024, 1.0f, 800, 1.0f},      {1500, 1024, 1.0f, 1024, 1.46484375f},
        {800, 1024, 0.5f, 1024, 0.78125f},  // W > count x 0.5: the whole trace in the left half
        {1500, 1024, 2.0f, 1500, 1.0f},    {800, 0, 1.0f, 0, 1.0f},
    };
    for (const auto& c : cases) {
        const TimeScale ts = MakeTimeScale(c.w, c.count, c.zoom);
        EXPECT_EQ(ts.n, c.n) << c.w << " " << c.count;
        EXPECT_FLOAT_EQ(ts.step, c.step) << c.w << " " << c.count;
    }
    const TimeScale half = MakeTimeScale(800, 1024, 0.5f);
    EXPECT_EQ(half.X(1024), 400);
    EXPECT_EQ(MakeTimeScale(1500, 1024, 1.0f).X(100), 146);
    EXPECT_EQ(MakeTimeScale(1500, 1024, 1.0f).SampleAt(147), 100);
}

TEST(TraceScale, FullScaleReachesTheTopEdge) {
    const TraceScale s1 = MakeTraceScale(200, 1700, 1.0f);
    EXPECT_EQ(s1.Y(1700.0f), 0);
    EXPECT_EQ(s1.Y(0.0f), 100);
    EXPECT_EQ(s1.Y(-1700.0f), 200);
    EXPECT_EQ(MakeTraceScale(200, 1700, 2.0f).Y(850.0f), 0);
    EXPECT_FALSE(MakeTraceScale(200, 0, 1.0f).valid);
    EXPECT_FALSE(MakeTraceScale(200, -5, 1.0f).valid);
    const float velocity[] = {0.0f, 0.0f};
    EXPECT_TRUE(MakeIntegratedScale(200, velocity, 2, 1.0f).valid);  // never divides by 0
}

TEST(BuildTrace, SkipsSampleZeroAndFillsHalfCycles) {
    const int16_t values[] = {999, 850, -850, 850, 0};
    const TimeScale ts = MakeTimeScale(800, 5, 1.0f);  // step 160
    const TraceScale vs = MakeTraceScale(200, 850, 1.0f);
    std::vector<QPoint> trace, fill;
    BuildTrace(values, 5, ts, vs, +1, trace, &fill);
    ASSERT_EQ(trace.size(), 5u);
    EXPECT_EQ(trace[0], QPoint(0, 100));
    EXPECT_EQ(trace[1], QPoint(0, 0));  // sample 1 at x 0
    EXPECT_EQ(trace[2], QPoint(160, 200));
    EXPECT_EQ(trace[4], QPoint(480, 100));
    ASSERT_EQ(fill.size(), 6u);
    EXPECT_EQ(fill[2], QPoint(160, 100));  // below the centre: clipped to it
    EXPECT_EQ(fill.back(), QPoint(640, 100));
    BuildTrace(values, 5, ts, vs, -1, trace, &fill);
    EXPECT_EQ(fill[1], QPoint(0, 100));
    EXPECT_EQ(fill[2], QPoint(160, 200));
    // Never past the valid samples, at most count + 1 fill points.
    BuildTrace(values, 2, ts, vs, +1, trace, &fill);
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_EQ(fill.size(), 3u);
}

TEST(Legend, StartsAtOneThirdOfTheWidth) {
    EXPECT_EQ(LegendX0(800), 267);
    EXPECT_EQ(LegendX0(1500), 500);
}

TEST(TimeAxis, LabelsEvery200SamplesAroundTheHead) {
    const TimeScale ts = MakeTimeScale(2000, 2048, 1.0f);
    const auto ticks = TimeAxisTicks(ts, 500, 10);
    QStringList labels;
    int minor = 0;
    for (const auto& t : ticks) {
        if (t.major)
            labels << t.label;
        else
            ++minor;
    }
    EXPECT_EQ(labels, (QStringList{"0.000", "2.000", "4.000", "6.000", "8.000", "10.000", "12.000",
                                   "14.000", "-2.000", "-4.000"}));
    EXPECT_GT(minor, 0);
    EXPECT_EQ(ticks.front().x, 500);
    EXPECT_TRUE(TimeAxisTicks(ts, 0, 10).empty());  // no head, no axis
}

TEST(Readout, FormatsLengthsAndCursorTime) {
    EXPECT_EQ(ReadoutText(3.0f, 0.5f, 2.5f, 2.1f, 200, 100, 10),
              QStringLiteral("L=3.000m  Lo=0.500m  Lr=2.500m  Pos=2.100m  PosTime=1.000 ms"));
    EXPECT_EQ(ReadoutText(0, 0, 0, 0, -1, 100, 10),
              QStringLiteral("L=0.000m  Lo=0.000m  Lr=0.000m  Pos=0.000m  PosTime=0.000 ms"));
}

TEST(Readout, LengthsNoTestCanHoldReadAsNoValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ReadoutText(inf, nan, 1.2e28f, -inf, 200, 100, 10),
              QStringLiteral("L=—  Lo=—  Lr=—  Pos=—  PosTime=1.000 ms"));
    EXPECT_EQ(ReadoutText(-0.5f, 1000.5f, 2.5f, -1.25f, 50, 100, 10),
              QStringLiteral("L=—  Lo=—  Lr=2.500m  Pos=-1.250m  PosTime=-0.500 ms"));
}

TEST(ContainerLayout, StackedAndMaximised) {
    const auto r = StackedRects(800, 650);
    EXPECT_EQ(r[0], QRect(10, 10, 780, 200));
    EXPECT_EQ(r[1], QRect(10, 220, 780, 200));
    EXPECT_EQ(r[2], QRect(10, 430, 780, 200));
    EXPECT_EQ(MaximisedRect(800, 650), QRect(10, 10, 780, 630));
}

TEST(SpectralPlots, AxesAndScales) {
    // 1024 samples at 10 us (97.65625 Hz per bin), 1500 pixels: the middle tick is bin 512.
    const float stretch = SpectrumStepX(1500, 1024);
    EXPECT_FLOAT_EQ(stretch, 1.46484375f);
    EXPECT_DOUBLE_EQ(TickKHz(750, stretch, 1.0f, 97.65625f), 50.0);
    EXPECT_DOUBLE_EQ(TickKHz(750, stretch, 2.0f, 97.65625f), 25.0);  // zoom halves the label
    EXPECT_FLOAT_EQ(SpectrumStepX(800, 1024), 1.0f);
    EXPECT_FLOAT_EQ(PhaseStepX(1500, 1024), 1.0f);
    EXPECT_FLOAT_EQ(PhaseStepX(800, 1024), 0.78125f);

    const float phaseScale = (220 - 20) / 360.0f;
    EXPECT_EQ(PlotY(180 + 180, 0, phaseScale, 220), 0);     // +180 at the top
    EXPECT_EQ(PlotY(-180 + 180, 0, phaseScale, 220), 200);  // -180 at H - 20
    EXPECT_EQ(PlotScaleY(220, 5, 5), 0.0f);                 // flat: drawn on the baseline
    EXPECT_EQ(PlotY(5, 5, 0.0f, 220), 200);
    EXPECT_EQ(EnergyTickUs(5, 1024, 10, 1.0f), 5120);
    EXPECT_EQ(EnergyTickUs(5, 1024, 10, 2.0f), 2560);
}

}  // namespace
}  // namespace ankora

namespace ankora {
namespace {

// Every label right of its tick, inside the view, clear of the one before;
// the unit beside the last one kept and inside the view too.
void ExpectClear(const AxisLabels& a, int unitWidth, int width) {
    int right = -1000;
    for (const AxisLabel& l : a.labels) {
        EXPECT_GT(l.x, l.tickX) << l.text.toStdString();  // no tick through its digits
        EXPECT_GE(l.x, right + kAxisLabelGap) << l.text.toStdString();
        EXPECT_LE(l.x + l.width, width - 1) << l.text.toStdString();
        right = l.x + l.width;
    }
    if (!a.labels.empty()) {
        EXPECT_EQ(a.unitX, right + kAxisLabelGap);  // beside the last label, not on it
    }
    EXPECT_LE(a.unitX + unitWidth, width - 1);
}

TEST(AxisLabels, ThinnedFromTheirWidthsWithTheUnitBesideTheLast) {
    // Ten labels at a tenth of the width each, as the spectrum axis has them.
    const struct {
        int width, labelWidth, unitWidth;
        size_t kept;
    } cases[] = {
        {1500, 30, 36, 10},                   // room for all
        {600, 34, 36, 9},                     // "(kHz)" needs the room of the last one
        {300, 34, 36, 4},                     // every other one
        {120, 40, 36, 1},   {40, 40, 36, 0},  // not even one: the unit alone, inside
    };
    for (const auto& c : cases) {
        std::vector<AxisLabel> ticks;
        for (int m = 0; m < 10; ++m)
            ticks.push_back({m * c.width / 10, c.labelWidth, QString::number(m * 9.984, 'f', 2)});
        const AxisLabels a = LayOutAxisLabels(ticks, c.unitWidth, c.width);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(a.labels.size(), c.kept);
        ExpectClear(a, c.unitWidth, c.width);
        if (!a.labels.empty()) {
            EXPECT_EQ(a.labels.front().text, ticks.front().text);
        }
    }
}

TEST(AxisLabels, TicksOffTheViewAndOutOfOrderAreHandled) {
    // Time-axis labels come left and right of the head; a scrolled plot has some off the view.
    const std::vector<AxisLabel> ticks = {{400, 40, "2.000"},
                                          {-50, 46, "-2.000"},
                                          {200, 40, "0.000"},
                                          {790, 40, "6.000"},
                                          {600, 40, "4.000"}};
    const AxisLabels a = LayOutAxisLabels(ticks, 20, 800);
    QStringList texts;
    for (const AxisLabel& l : a.labels) texts << l.text;
    // 6.000 would run past the right edge.
    EXPECT_EQ(texts, (QStringList{"0.000", "2.000", "4.000"}));
    ExpectClear(a, 20, 800);
}

TEST(Legend, KeepsClearOfTheReadout) {
    const std::array<int, 4> labels{24, 24, 24, 24};
    // Wide view: where the instrument software has it.
    const LegendLayout wide = LayOutLegend(1600, labels, 16, 420);
    EXPECT_EQ(wide.x[0], 1600 - (2 * 1600) / 3);
    EXPECT_EQ(wide.x[1] - wide.x[0], 40);
    EXPECT_EQ(wide.readoutY, 10);
    // Narrower: moved left, same line.
    const LegendLayout moved = LayOutLegend(800, labels, 16, 480);
    EXPECT_LE(moved.x[3] + kLegendLine + 10, moved.readoutX);
    EXPECT_EQ(moved.readoutY, 10);
    // Too narrow for one line: the readout goes under the legend's lines.
    const LegendLayout stacked = LayOutLegend(500, labels, 16, 480);
    EXPECT_GT(stacked.readoutY, stacked.lineY);
    // Large text: the colour lines go under the labels, not through them.
    const LegendLayout big = LayOutLegend(1600, {40, 40, 40, 40}, 28, 600);
    EXPECT_GE(big.lineY, 10 + 28);
    EXPECT_GE(big.x[1] - big.x[0], 40 + 10);
}

}  // namespace
}  // namespace ankora
