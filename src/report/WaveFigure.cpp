#include "report/WaveFigure.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <vector>

#include "analysis/PlotGeometry.h"
#include "dialogs/Fonts.h"
#include "dialogs/MarkerColours.h"
#include "record/TestFile.h"
#include "report/ResultTexts.h"

namespace ankora {

namespace {

const QColor kGrout(202, 202, 202);
const QColor kRod(94, 94, 94);
const QColor kDefect(124, 124, 124);

QPen Solid() { return QPen(Qt::black, 1); }
QPen Dotted(const QColor& c) { return QPen(c, 1, Qt::DotLine); }

// The wave and its fill, from (a, mid); kx and ky as the figure computed them.
void DrawWave(QPainter& p, int a, int mid, float kx, float ky, const TestFile& file, int c,
              Fills fills) {
    const TestRecord& d = file.data;
    const int n = BoundedCount(d.sampleCount);
    const auto& s = d.filteredSamples[static_cast<size_t>(c)];
    std::vector<QPoint> line, fill;
    line.reserve(static_cast<size_t>(n) + 1);
    line.emplace_back(a, mid);
    float x = static_cast<float>(a);
    for (int i = 0; i < n; ++i) {
        const int xi = DrawableCoordinate(static_cast<double>(x));
        const int yi = DrawableCoordinate(static_cast<double>(
            static_cast<float>(mid) - static_cast<float>(s[static_cast<size_t>(i)]) * ky));
        line.emplace_back(xi, yi);
        if (fills.upper || fills.lower)
            fill.emplace_back(xi, fills.upper ? std::min(yi, mid) : std::max(yi, mid));
        x += kx;
    }
    p.setPen(Solid());
    p.drawPolyline(line.data(), static_cast<int>(line.size()));
    if (!fill.empty()) {
        fill.back() = QPoint(DrawableCoordinate(static_cast<double>(x)), mid);
        p.setBrush(Qt::black);
        p.drawPolygon(fill.data(), static_cast<int>(fill.size()));
        p.setBrush(Qt::NoBrush);
    }
}

// The head, free-end and bottom lines from y0 to y1, each when placed.
DrawnMarkers DrawMarkers(QPainter& p, int a, int y0, int y1, float kx, const ChannelAnalysis& m) {
    DrawnMarkers drawn;
    const auto line = [&](int32_t pos, const QColor& colour, bool& flag) {
        if (pos <= 0) return;
        const int x = DrawableCoordinate(
            static_cast<double>(static_cast<float>(a) + static_cast<float>(pos) * kx));
        p.setPen(Dotted(colour));
        p.drawLine(x, y0, x, y1);
        flag = true;
    };
    line(m.headPos, kHeadColour, drawn.head);
    line(m.freeEndPos, kFreeEndColour, drawn.freeEnd);
    line(m.bottomPos, kBottomColour, drawn.bottom);
    return drawn;
}

// Ticks every 40 samples from the head, labelled every 200, at the bottom edge d
// of a figure whose top is b; samples from the head to below `end`.
void DrawTimeAxis(QPainter& p, int a, int b, int r, int d, float kx, int32_t head, int64_t end,
                  int32_t intervalUs) {
    p.setPen(Solid());
    const int h = d - b;
    const QFontMetrics fm = p.fontMetrics();
    for (int64_t i = head; i < end; ++i) {
        const int64_t n = i - head;
        if (n % 40 != 0) continue;
        const int x = DrawableCoordinate(
            static_cast<double>(static_cast<float>(a) + static_cast<float>(i) * kx));
        if (n % 200 == 0) {
            p.drawLine(x, d, x, d - 2 * h / 32);
            const float ms = static_cast<float>(intervalUs) * static_cast<float>(n) / 1000.0f;
            const QString label = QString::asprintf("%.3f", static_cast<double>(ms));
            TextAt(p, x - fm.horizontalAdvance(label) / 2, d - 4 * h / 32, label);
        } else {
            p.drawLine(x, d, x, d - h / 32);
        }
    }
    TextAt(p, r - (r - a) / 20, d - 4 * h / 32, QStringLiteral("ms"));
}

void Schematic(QPainter& p, int a, int b, int r, int d, const TestFile& file, bool grout,
               bool rod) {
    const TestRecord& rec = file.data;
    const int n = BoundedCount(rec.sampleCount);
    if (n <= 0) return;
    const ChannelAnalysis& m = rec.Channel(ReportChannel(file));
    const int h = d - b;
    const auto X = [&](int32_t pos) {
        return DrawableCoordinate(static_cast<double>(
            static_cast<float>(a) +
            static_cast<float>(pos) * static_cast<float>(r - a) / static_cast<float>(n)));
    };
    p.setPen(Solid());
    // Outlined, then filled over the whole area: the fill covers the outline.
    const auto block = [&p](const QRect& r, const QColor& colour) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.fillRect(r.normalized().adjusted(0, 0, 1, 1), colour);
    };
    if (grout) {
        block(QRect(QPoint(X(m.freeEndPos), b + 3 * h / 10),
                    QPoint(X(m.bottomPos) - 1, b + 9 * h / 10 - 1)),
              kGrout);
        if (rod) {
            block(QRect(QPoint(X(m.headPos), b + 16 * h / 30),
                        QPoint(X(m.bottomPos) - 1, b + 20 * h / 30 - 1)),
                  kRod);
        }
    }
    p.setBrush(kDefect);
    for (int j = 0; j < kDefectSlots; ++j) {
        const int32_t s = m.defectStart[static_cast<size_t>(j)];
        const int32_t e = m.defectEnd[static_cast<size_t>(j)];
        if (s > 0 && e > 0)
            p.drawEllipse(
                QRect(QPoint(X(s), b + 4 * h / 10), QPoint(X(e) - 1, b + 8 * h / 10 - 1)));
    }
    p.setBrush(Qt::NoBrush);
}

}  // namespace

DrawnMarkers DrawWaveFigure(QPainter& p, int a, int b, int r, int d, const TestFile& file,
                            Fills fills) {
    const TestRecord& rec = file.data;
    const int c = ReportChannel(file);
    const ChannelAnalysis& m = rec.Channel(c);
    const int mid = b + (d - b) / 2;
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLine(a, mid, r, mid);
    const int n = BoundedCount(rec.sampleCount);
    if (n <= 0) return {};  // no horizontal scale: nothing more is drawn
    const float ky = static_cast<float>(d - b) / (2.0f * static_cast<float>(m.maxAmplitude));
    const float kx = static_cast<float>(r - a) / static_cast<float>(n);
    DrawWave(p, a, mid, kx, ky, file, c, fills);
    p.setPen(Solid());
    TextAt(p, r - (r - a) / 10, b + 10, QStringLiteral("信号:%1").arg(c + 1));
    const DrawnMarkers drawn = DrawMarkers(p, a, b, d, kx, m);
    if (drawn.head && drawn.bottom) {
        DrawTimeAxis(p, a, b, r, d, kx, m.headPos, std::min<int64_t>(n, r), rec.sampleIntervalUs);
    }
    return drawn;
}

void DrawBoltSchematic(QPainter& p, int a, int b, int r, int d, const TestFile& file,
                       DrawnMarkers drawn) {
    p.setBackgroundMode(Qt::TransparentMode);
    Schematic(p, a, b, r, d, file, drawn.freeEnd && drawn.bottom, drawn.head);
}

void DrawCompactWaveFigure(QPainter& p, int a, int t, int r, int b, const TestFile& file,
                           Fills fills) {
    const TestRecord& rec = file.data;
    const int c = ReportChannel(file);
    const ChannelAnalysis& m = rec.Channel(c);
    const int y5 = t + 5 * (b - t) / 6;
    const int mid = t + (y5 - t) / 2;
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLine(a, mid, r, mid);
    const int n = BoundedCount(rec.sampleCount);
    if (n <= 0) return;
    const auto ky = static_cast<float>(static_cast<double>(y5 - t) / (2.0 * m.maxAmplitude));
    const float kx = static_cast<float>(r - a) / static_cast<float>(n);
    DrawWave(p, a, mid, kx, ky, file, c, fills);
    p.setPen(Solid());
    TextAt(p, r - (r - a) / 10, t + 10, QStringLiteral("信号:%1").arg(c + 1));
    DrawMarkers(p, a, t, y5, kx, m);
    p.setPen(Solid());
    p.drawLine(a + 10, y5, r - 10, y5);
    if (m.headPos > 0 && m.bottomPos > 0)
        DrawTimeAxis(p, a, t, r, y5, kx, m.headPos, n, rec.sampleIntervalUs);
    Schematic(p, a, y5, r, b, file, m.freeEndPos > 0 && m.bottomPos > 0, m.headPos > 0);
}

}  // namespace ankora
