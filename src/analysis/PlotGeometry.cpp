#include "analysis/PlotGeometry.h"

#include <algorithm>
#include <cmath>

#include "dsp/Numeric.h"
#include "text/DisplayValue.h"

namespace ankora {

TimeScale MakeTimeScale(int width, int sampleCount, float zoom) {
    TimeScale ts;
    ts.zoom = zoom;
    ts.n = static_cast<float>(width) > static_cast<float>(sampleCount) * zoom ? sampleCount : width;
    ts.step = ts.n > 0 ? static_cast<float>(width) / static_cast<float>(ts.n) : 1.0f;
    return ts;
}

int DrawableCoordinate(double v) {
    if (std::isnan(v)) return -kDrawLimit;
    return static_cast<int>(std::clamp(std::trunc(v), double{-kDrawLimit}, double{kDrawLimit}));
}

int TimeScale::X(int64_t sample) const {
    return DrawableCoordinate(static_cast<double>(static_cast<float>(sample) * zoom * step));
}

int32_t TimeScale::SampleAt(int32_t cursorX) const {
    return TruncOr(static_cast<double>(static_cast<float>(cursorX) / step), 0);
}

int TraceScale::Y(float value) const {
    const double y = static_cast<double>(static_cast<float>(halfH) - value * s);
    return std::isnan(y) ? halfH : DrawableCoordinate(y);
}

TraceScale MakeTraceScale(int height, int32_t maxAmplitude, float ampFactor) {
    TraceScale vs;
    vs.halfH = height / 2;
    if (maxAmplitude <= 0) return vs;
    const float full = 2.0f * static_cast<float>(maxAmplitude);
    vs.s = static_cast<float>(height) / full * ampFactor;
    vs.valid = true;
    return vs;
}

TraceScale MakeIntegratedScale(int height, const float* velocity, int count, float ampFactor) {
    TraceScale vs;
    vs.halfH = height / 2;
    float m = 1e-19f;
    for (int i = 0; i < count; ++i) m = std::max(m, std::fabs(velocity[i]));
    const float full = 2.0f * 1.1f * m;
    vs.s = static_cast<float>(height) / full * ampFactor;
    vs.valid = true;
    return vs;
}

template <typename T>
void BuildTrace(const T* values, int count, const TimeScale& ts, const TraceScale& vs, int fill,
                std::vector<QPoint>& trace, std::vector<QPoint>* fillPolygon) {
    trace.clear();
    if (fillPolygon) fillPolygon->clear();
    const int last = std::min(ts.n, count) - 1;  // never past the last valid sample
    trace.emplace_back(0, vs.halfH);
    if (fillPolygon) fillPolygon->emplace_back(0, vs.halfH);
    float acc = 0.0f;
    const float advance = ts.zoom * ts.step;
    for (int k = 1; k <= last; ++k) {
        const int x = TruncOr(static_cast<double>(acc), 0);
        const int y = vs.Y(static_cast<float>(values[k]));
        trace.emplace_back(x, y);
        if (fillPolygon)
            fillPolygon->emplace_back(x, fill > 0 ? std::min(y, vs.halfH) : std::max(y, vs.halfH));
        acc += advance;
    }
    if (fillPolygon) fillPolygon->emplace_back(TruncOr(static_cast<double>(acc), 0), vs.halfH);
}

template void BuildTrace<int16_t>(const int16_t*, int, const TimeScale&, const TraceScale&, int,
                                  std::vector<QPoint>&, std::vector<QPoint>*);
template void BuildTrace<float>(const float*, int, const TimeScale&, const TraceScale&, int,
                                std::vector<QPoint>&, std::vector<QPoint>*);

int LegendX0(int width) { return width - (2 * width) / 3; }

std::vector<TimeTick> TimeAxisTicks(const TimeScale& ts, int32_t headPos, int32_t intervalUs) {
    std::vector<TimeTick> ticks;
    if (headPos <= 0 || ts.n <= 0) return ticks;
    auto label = [&](int64_t distance, bool negative) {
        const double ms = static_cast<double>(distance) * intervalUs / 1000.0;
        return negative ? QString::asprintf("-%.3f", ms) : QString::asprintf("%.3f", ms);
    };
    const auto add = [&](int64_t j, int64_t d, bool negative) {
        const bool major = d % 200 == 0;
        ticks.push_back({ts.X(j), major, major ? label(d, negative) : QString()});
    };
    // The loops run over what can be on screen (samples up to n / zoom), never
    // over the distance to a stored head position.
    for (int64_t j = headPos; j < ts.n; j += 40) add(j, j - headPos, false);
    const double zoom = ts.zoom > 0.0f ? static_cast<double>(ts.zoom) : 1.0;
    // A zoomed plot scrolls: every sample of the trace can come on screen.
    const auto visible = std::max<int64_t>(static_cast<int64_t>(std::ceil(ts.n / zoom)) + 1, ts.n);
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(headPos) - 1, visible);
    if (last >= 1) {
        // The first tick left of the head that can be seen: distance a multiple of 40.
        const int64_t skip = (static_cast<int64_t>(headPos) - last + 39) / 40 * 40;
        for (int64_t j = headPos - skip; j >= 1; j -= 40) add(j, headPos - j, true);
    }
    return ticks;
}

QString ReadoutText(float totalLength, float exposedLength, float anchorLength,
                    float cursorDistance, int32_t cursorPos, int32_t headPos, int32_t intervalUs) {
    const double ms =
        cursorPos >= 1 ? (static_cast<double>(cursorPos) - headPos) * intervalUs / 1000.0 : 0.0;
    // A length no test can hold reads "—"; the cursor may lie before the head.
    const auto metres = [](float v) {
        return PlausibleLength(v) ? LengthText(v) + QLatin1Char('m') : NoValueText();
    };
    const bool posShown = std::isfinite(cursorDistance) && std::fabs(cursorDistance) <= kMaxLengthM;
    return QStringLiteral("L=%1  Lo=%2  Lr=%3  Pos=%4  PosTime=%5 ms")
        .arg(metres(totalLength), metres(exposedLength), metres(anchorLength),
             posShown ? QString::asprintf("%.3fm", static_cast<double>(cursorDistance))
                      : NoValueText(),
             QString::asprintf("%0.3f", ms));
}

std::array<QRect, 3> StackedRects(int cx, int cy) {
    const int h = (cy - 50) / 3;
    std::array<QRect, 3> rects;
    for (int i = 0; i < 3; ++i)
        rects[static_cast<size_t>(i)] = QRect(10, 10 + i * (h + 10), cx - 20, h);
    return rects;
}

QRect MaximisedRect(int cx, int cy) { return QRect(10, 10, cx - 20, cy - 20); }

float SpectrumStepX(int width, int n) {
    return width > n && n > 0 ? static_cast<float>(width) / static_cast<float>(n) : 1.0f;
}

float PhaseStepX(int width, int n) {
    return width > n || n <= 0 ? 1.0f : static_cast<float>(width) / static_cast<float>(n);
}

float PlotScaleY(int height, double lo, double hi) {
    if (!(hi > lo)) return 0.0f;
    return static_cast<float>((height - 20) / (hi - lo));
}

int PlotY(double value, double lo, float scaleY, int height) {
    return height - DrawableCoordinate((value - lo) * static_cast<double>(scaleY)) - 20;
}

int PlotX(int index, float stepX, float zoom) {
    return DrawableCoordinate(static_cast<double>(static_cast<float>(index) * stepX * zoom));
}

double TickKHz(int xm, float stepX, float zoom, float resolutionHz) {
    const int bin = TruncOr(static_cast<double>(static_cast<float>(xm) / stepX / zoom), 0);
    return static_cast<double>(bin) * resolutionHz / 1000.0;
}

int EnergyTickUs(int i, int n, int32_t intervalUs, float zoom, double shift) {
    const int64_t samples = static_cast<int64_t>(i) * n / 10;
    return TruncOr((static_cast<double>(samples) + shift) * intervalUs / zoom, 0);
}

AxisLabels LayOutAxisLabels(std::vector<AxisLabel> ticks, int unitWidth, int width) {
    std::stable_sort(ticks.begin(), ticks.end(),
                     [](const AxisLabel& a, const AxisLabel& b) { return a.tickX < b.tickX; });
    AxisLabels out;
    const int right = width - 1;  // the last pixel inside the view
    for (AxisLabel& t : ticks) {
        t.x = t.tickX + kAxisLabelPad;
        if (t.tickX < 0 || t.x + t.width > right) continue;
        if (!out.labels.empty()) {
            const AxisLabel& before = out.labels.back();
            if (t.x < before.x + before.width + kAxisLabelGap) continue;
        }
        out.labels.push_back(t);
    }
    for (;;) {
        if (out.labels.empty()) {
            out.unitX = std::max(0, right - unitWidth);
            break;
        }
        const AxisLabel& last = out.labels.back();
        out.unitX = last.x + last.width + kAxisLabelGap;
        if (out.unitX + unitWidth <= right) break;
        out.labels.pop_back();  // no room for the unit beside it
    }
    return out;
}

LegendLayout LayOutLegend(int width, const std::array<int, 4>& labelWidths, int textHeight,
                          int readoutWidth) {
    LegendLayout out;
    constexpr int kTop = 10, kGap = 10, kLeftmost = 50;  // clear of the integration mark
    constexpr int kClear = 20;                           // between the legend and the readout
    out.lineY = std::max(30, kTop + textHeight + 1);
    // The items as far apart as the instrument software has them, or as the texts need.
    std::array<int, 4> offset{};
    int extent = 0;
    for (size_t i = 0; i < 4; ++i) {
        offset[i] = extent;
        const int item = std::max(labelWidths[i], kLegendLine);
        extent += i + 1 < 4 ? std::max(40, item + kGap) : item;
    }
    out.readoutX = width - readoutWidth - 20;
    int x0 = LegendX0(width);
    if (x0 + extent + kClear > out.readoutX) {
        const int moved = out.readoutX - kClear - extent;
        if (moved >= kLeftmost) {
            x0 = moved;
        } else {
            out.readoutY = out.lineY + 4;  // under the legend
        }
    }
    for (size_t i = 0; i < 4; ++i) out.x[i] = x0 + offset[i];
    return out;
}

}  // namespace ankora
