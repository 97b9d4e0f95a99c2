#include "report/WaveFigure.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/ExpGain.h"
#include "analysis/PlotGeometry.h"
#include "dialogs/Fonts.h"
#include "dialogs/MarkerColours.h"
#include "report/ReportStyle.h"
#include "report/TestReport.h"

namespace ankora {

namespace {

const QColor kGrout(202, 202, 202);
const QColor kRod(94, 94, 94);
const QColor kDefect(124, 124, 124);

QPen Solid(const QPainter& p) { return QPen(Qt::black, ReportLineWidth(p)); }
QPen Dotted(const QPainter& p, const QColor& c) { return QPen(c, ReportLineWidth(p), Qt::DotLine); }

int At(int a, int64_t pos, float kx) {
    return DrawableCoordinate(
        static_cast<double>(static_cast<float>(a) + static_cast<float>(pos) * kx));
}

// The samples the figure spans and the horizontal scale that follows.
struct Window {
    int first = 0, last = 0;
    float kx = 0.0f;
    int X(int a, int64_t pos) const { return At(a, pos - first, kx); }
    bool Part(const WaveFigureData& w) const { return first > 0 || last < w.Count(); }
};
Window MakeWindow(const WaveFigureData& w, int a, int r) {
    Window win;
    win.first = w.last > w.first ? std::clamp(w.first, 0, w.Count()) : 0;
    win.last = w.last > w.first ? std::clamp(w.last, win.first, w.Count()) : w.Count();
    if (win.last > win.first)
        win.kx = static_cast<float>(r - a) / static_cast<float>(win.last - win.first);
    return win;
}

// The wave and its fill from (a, mid), kept inside the figure (a saved full
// scale far below the wave's peaks must not draw over the page).
void DrawWave(QPainter& p, const QRect& clip, int a, int mid, const Window& win, float ky,
              const WaveFigureData& w, Fills fills) {
    const float kx = win.kx;
    std::vector<QPoint> line, fill;
    line.reserve(static_cast<size_t>(win.last - win.first) + 1);
    line.emplace_back(a, mid);
    float x = static_cast<float>(a);
    const int32_t gainFrom = w.marks.headPos > 0 ? w.marks.headPos : 0;
    for (int i = win.first; i < win.last; ++i) {
        const int xi = DrawableCoordinate(static_cast<double>(x));
        const float v = static_cast<float>(w.samples[static_cast<size_t>(i)]) *
                        ExpGainFactor(i, gainFrom, w.intervalUs, w.expGainPerMs);
        const int yi = DrawableCoordinate(static_cast<double>(static_cast<float>(mid) - v * ky));
        line.emplace_back(xi, yi);
        if (fills.upper || fills.lower)
            fill.emplace_back(xi, fills.upper ? std::min(yi, mid) : std::max(yi, mid));
        x += kx;
    }
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    p.setPen(Solid(p));
    p.drawPolyline(line.data(), static_cast<int>(line.size()));
    if (!fill.empty()) {
        fill.back() = QPoint(DrawableCoordinate(static_cast<double>(x)), mid);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(fill.data(), static_cast<int>(fill.size()));
    }
    p.restore();
}

// The head, free-end and bottom lines from y0 to y1, each when placed and
// inside the figure.
DrawnMarkers DrawMarkers(QPainter& p, int a, int r, int y0, int y1, const Window& win,
                         const ChannelAnalysis& m) {
    DrawnMarkers drawn;
    const auto line = [&](int32_t pos, const QColor& colour, bool& flag) {
        if (pos <= 0) return;
        const int x = win.X(a, pos);
        flag = true;
        if (x < a || x > r) return;
        p.setPen(Dotted(p, colour));
        p.drawLine(x, y0, x, y1);
    };
    line(m.headPos, kHeadColour, drawn.head);
    line(m.freeEndPos, kFreeEndColour, drawn.freeEnd);
    line(m.bottomPos, kBottomColour, drawn.bottom);
    return drawn;
}

// Ticks at the bottom edge d of a figure whose top is b; labels sit above the
// tallest tick so that no tick runs through a digit.
void DrawTimeAxis(QPainter& p, int a, int b, int r, int d, const Window& win, int32_t head,
                  int64_t end, int32_t intervalUs, bool part) {
    const QFontMetrics fm = p.fontMetrics();
    const TimeAxisPlan plan = PlanTimeAxis(
        a, r, win.kx, win.first, head, end, intervalUs,
        [&](const QString& t) { return fm.horizontalAdvance(t); }, part);
    const int h = d - b;
    p.setPen(Solid(p));
    for (const int x : plan.minor) p.drawLine(x, d, x, d - h / 32);
    for (const int x : plan.major) p.drawLine(x, d, x, d - 2 * h / 32);
    const int gap = std::max(1, fm.height() / 8);
    const int top = std::min(d - 4 * h / 32, d - 2 * h / 32 - gap - fm.height());
    for (const TimeAxisPlan::Label& label : plan.labels) TextAt(p, label.x, top, label.text);
    if (plan.unitX >= 0) TextAt(p, plan.unitX, top, QStringLiteral("ms"));
}

// Metres from the head along the top of the schematic band, under the axis
// line; left out where the band is too low for its labels.
void DepthScale(QPainter& p, int a, int b, int r, int d, const Window& win,
                const WaveFigureData& w) {
    if (!w.depthScale) return;
    p.save();
    // Small enough to sit above the bolt's bodies, which start 3/10 down the band.
    const int tick = std::max(2, (d - b) / 10);
    QFont font = p.font();
    const double full = font.pointSizeF();
    const int room = 3 * (d - b) / 10 - tick;
    for (double size = full * 0.8; size > full * 0.4; size *= 0.9) {
        font.setPointSizeF(size);
        if (QFontMetrics(font, p.device()).height() <= room) break;
    }
    p.setFont(font);
    const QFontMetrics fm = p.fontMetrics();
    if (fm.height() > room + fm.height() / 4) {
        p.restore();
        return;
    }
    const TimeAxisPlan plan =
        PlanDepthScale(a, r, win.kx, win.first, win.last, w,
                       [&](const QString& t) { return fm.horizontalAdvance(t); });
    p.setPen(QPen(Qt::black, ReportLineWidth(p)));
    for (const int x : plan.minor) p.drawLine(x, b, x, b + tick / 2);
    for (const int x : plan.major) p.drawLine(x, b, x, b + tick);
    for (const TimeAxisPlan::Label& label : plan.labels) TextAt(p, label.x, b + tick, label.text);
    if (plan.unitX >= 0) TextAt(p, plan.unitX, b + tick, QStringLiteral("m"));
    p.restore();
}

void Schematic(QPainter& p, int a, int b, int r, int d, const WaveFigureData& w, bool grout,
               bool rod) {
    const Window win = MakeWindow(w, a, r);
    if (win.last <= win.first) return;
    const ChannelAnalysis& m = w.marks;
    const int h = d - b;
    const auto X = [&](int32_t pos) { return std::clamp(win.X(a, pos), a, r); };
    p.setPen(Solid(p));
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
    DepthScale(p, a, b, r, d, win, w);
}

// "信号:n" near the top right corner, inside the figure however wide the text.
void ChannelLabel(QPainter& p, int a, int top, int r, int channel) {
    const QString text = QStringLiteral("信号:%1").arg(channel + 1);
    const int w = p.fontMetrics().horizontalAdvance(text);
    p.setPen(QPen(Qt::black, 1));
    TextAt(p, std::max(a, std::min(r - (r - a) / 10, r - w - ReportLineWidth(p) - 2)), top, text);
}

// Puts text centred on its tick at x, or moved inside the frame a..r when it
// would leave it; never onto the label before, and always with room for the
// unit after it. A label that cannot go there is left out.
void PlaceLabel(TimeAxisPlan& plan, int a, int r, int x, const QString& text, int gap,
                int unitWidth, const std::function<int(const QString&)>& textWidth) {
    const int w = textWidth(text);
    const int left = std::max(a, x - w / 2);
    const int previousEnd =
        plan.labels.empty() ? a - gap : plan.labels.back().x + textWidth(plan.labels.back().text);
    if (left >= previousEnd + gap && left + w + gap + unitWidth <= r) {
        plan.labels.push_back({left, text});
        plan.unitX = left + w + gap / 2;
    }
}

}  // namespace

int32_t FigureFullScale(const WaveFigureData& w) {
    if (w.maxAmplitude > 0) return w.maxAmplitude;
    int32_t peak = 1;
    for (const int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    return peak;
}

TimeAxisPlan PlanTimeAxis(int a, int r, float kx, int first, int32_t head, int64_t end,
                          int32_t intervalUs, const std::function<int(const QString&)>& textWidth,
                          bool part) {
    TimeAxisPlan plan;
    if (!(kx > 0.0f) || head <= 0 || end <= head) return plan;
    const auto label = [&](int64_t n) {
        const float ms = static_cast<float>(intervalUs) * static_cast<float>(n) / 1000.0f;
        return QString::asprintf("%.3f", static_cast<double>(ms));
    };
    // Labels every 200 samples, or every 400, 1000, 2000, 4000, 10000 ... where
    // the widest label and a gap of one digit would not fit between two.
    const int widest = std::max(textWidth(label(end - head)), textWidth(label(0)));
    const int gap = std::max(1, textWidth(QStringLiteral("0")));
    // Every 200 samples as the report has it, denser only on a figure that
    // spans part of the record (the bolt), sparser where labels would touch.
    int64_t every = 0;
    for (const int64_t step : {int64_t{40}, int64_t{100}}) {
        if (part && static_cast<double>(step) * kx >= widest + gap) {
            every = step;
            break;
        }
    }
    for (int64_t decade = 200; every == 0 && decade < (int64_t{1} << 40); decade *= 10) {
        for (const int m : {1, 2, 5}) {
            if (static_cast<double>(decade * m) * kx >= widest + gap) {
                every = decade * m;
                break;
            }
        }
    }
    if (every == 0) return plan;
    const int64_t minorEvery = every >= 200 ? 40 : every / 4;
    const int unitWidth = textWidth(QStringLiteral("ms"));
    const bool minorTicks = static_cast<double>(minorEvery) * kx >= 3.0;
    for (int64_t i = head; i < end; ++i) {
        const int64_t n = i - head;
        if (n % minorEvery != 0) continue;
        const int x = At(a, i - first, kx);
        if (x > r) break;
        if (x < a) continue;
        if (n % every == 0) {
            plan.major.push_back(x);
            PlaceLabel(plan, a, r, x, label(n), gap, unitWidth, textWidth);
        } else if (minorTicks) {
            plan.minor.push_back(x);
        }
    }
    return plan;
}

TimeAxisPlan PlanDepthScale(int a, int r, float kx, int first, int end, const WaveFigureData& w,
                            const std::function<int(const QString&)>& textWidth) {
    TimeAxisPlan plan;
    if (!(kx > 0.0f) || w.marks.headPos <= 0 || end <= w.marks.headPos) return plan;
    const double deepest = w.DepthAt(end);
    if (!(deepest > 0.0) || !std::isfinite(deepest)) return plan;
    const auto x = [&](double depth) {
        return DrawableCoordinate(a + (w.PositionAt(depth) - first) * static_cast<double>(kx));
    };
    const int gap = std::max(1, textWidth(QStringLiteral("00")));
    const int widest = textWidth(QString::number(deepest, 'f', 1));
    double step = 0.0;
    for (const double s : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
        if (x(s) - x(0.0) >= widest + gap && x(2 * s) - x(s) >= widest + gap) {
            step = s;
            break;
        }
    }
    if (step == 0.0) return plan;
    const int unitWidth = textWidth(QStringLiteral("m"));
    const int decimals = step < 1.0 ? 1 : 0;
    for (int k = 0; k * step <= deepest + 1e-9 && k < 1000; ++k) {
        const double depth = k * step;
        const int xi = x(depth);
        if (xi > r) break;
        plan.major.push_back(xi);
        const int between = x(depth + step / 2);
        if (between <= r && (depth + step / 2) <= deepest) plan.minor.push_back(between);
        PlaceLabel(plan, a, r, xi, QString::number(depth, 'f', decimals), gap, unitWidth,
                   textWidth);
    }
    return plan;
}

DrawnMarkers DrawWaveFigure(QPainter& p, int a, int b, int r, int d, const WaveFigureData& w,
                            Fills fills) {
    const ChannelAnalysis& m = w.marks;
    const int mid = b + (d - b) / 2;
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Dotted(p, Qt::black));
    p.drawLine(a, mid, r, mid);
    const Window win = MakeWindow(w, a, r);
    if (win.last <= win.first) return {};  // no horizontal scale: nothing more is drawn
    const float ky = static_cast<float>(d - b) / (2.0f * static_cast<float>(FigureFullScale(w)));
    DrawWave(p, QRect(QPoint(a, b), QPoint(r, d)), a, mid, win, ky, w, fills);
    ChannelLabel(p, a, b + 10, r, w.channel);
    const DrawnMarkers drawn = DrawMarkers(p, a, r, b, d, win, m);
    if (drawn.head && drawn.bottom) {
        // The whole record stops at the figure's width in samples, as the report always has.
        const int64_t end =
            win.first == 0 && win.last == w.Count() ? std::min<int64_t>(win.last, r) : win.last;
        DrawTimeAxis(p, a, b, r, d, win, m.headPos, end, w.intervalUs, win.Part(w));
    }
    return drawn;
}

void DrawBoltSchematic(QPainter& p, int a, int b, int r, int d, const WaveFigureData& w,
                       DrawnMarkers drawn) {
    p.setBackgroundMode(Qt::TransparentMode);
    Schematic(p, a, b, r, d, w, drawn.freeEnd && drawn.bottom, drawn.head);
}

void DrawCompactWaveFigure(QPainter& p, int a, int t, int r, int b, const WaveFigureData& w,
                           Fills fills) {
    const ChannelAnalysis& m = w.marks;
    const int y5 = t + 5 * (b - t) / 6;
    const int mid = t + (y5 - t) / 2;
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Dotted(p, Qt::black));
    p.drawLine(a, mid, r, mid);
    const Window win = MakeWindow(w, a, r);
    if (win.last <= win.first) return;
    const auto ky = static_cast<float>(static_cast<double>(y5 - t) / (2.0 * FigureFullScale(w)));
    DrawWave(p, QRect(QPoint(a, t), QPoint(r, y5)), a, mid, win, ky, w, fills);
    ChannelLabel(p, a, t + 10, r, w.channel);
    DrawMarkers(p, a, r, t, y5, win, m);
    p.setPen(Solid(p));
    p.drawLine(a + 10, y5, r - 10, y5);
    if (m.headPos > 0 && m.bottomPos > 0)
        DrawTimeAxis(p, a, t, r, y5, win, m.headPos, win.last, w.intervalUs, win.Part(w));
    Schematic(p, a, y5, r, b, w, m.freeEndPos > 0 && m.bottomPos > 0, m.headPos > 0);
}

}  // namespace ankora
