#include "wave/WavePainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "analysis/ExpGain.h"
#include "analysis/PlotGeometry.h"
#include "dialogs/Fonts.h"
#include "dialogs/MarkerColours.h"
#include "dsp/Compactness.h"
#include "dsp/Numeric.h"
#include "wave/WaveFont.h"

namespace ankora {

namespace {

const QColor kDefectStartColour(255, 200, 100);
const QColor kDefectEndColour(0, 255, 0);
const QColor kPlotColour(128, 128, 255);
const QColor kSegmentColour(0, 100, 255);

QFont AxisFont() {
    QFont f;
    f.setPixelSize(12);
    return f;
}

const struct {
    const char16_t* label;
    QColor colour;
} kLegendItems[] = {{u"桩顶", kHeadColour},
                    {u"外露", kFreeEndColour},
                    {u"桩底", kBottomColour},
                    {u"缺陷", QColor(0, 255, 0)}};

// The labels of an axis below the plot, laid out so none collides and the
// unit sits beside the last one.
void DrawAxisLabels(QPainter& p, int width, int y, std::vector<AxisLabel> ticks,
                    const QString& unit) {
    const QFontMetrics fm = p.fontMetrics();
    for (AxisLabel& t : ticks) t.width = fm.horizontalAdvance(t.text);
    const AxisLabels layout = LayOutAxisLabels(std::move(ticks), fm.horizontalAdvance(unit), width);
    for (const AxisLabel& l : layout.labels) TextAt(p, l.x, y, l.text);
    TextAt(p, layout.unitX, y, unit);
}

void VerticalNotXor(QPainter& p, int x, int y0, int y1, const QPen& pen) {
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(pen);
    p.drawLine(x, y0, x, y1);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void PlotPolyline(QPainter& p, QSize size, int n, double lo, float scaleY, float stepX, float zoom,
                  TraceBuffers& b, auto valueAt) {
    b.trace.clear();
    for (int i = 0; i < n; ++i) {
        b.trace.emplace_back(PlotX(i, stepX, zoom), PlotY(valueAt(i), lo, scaleY, size.height()));
    }
    p.setPen(QPen(kPlotColour, 1));
    if (b.trace.size() > 1) p.drawPolyline(b.trace.data(), static_cast<int>(b.trace.size()));
}

void AxisLine(QPainter& p, QSize size) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, size.height() - 15, size.width(), size.height() - 15);
}

// The values a trace shows when they are not the channel's own: the mean (or
// its integral) or the channel's values, times the gain.
void ShownValues(const ChannelState& c, int count, const TraceDisplay& d, TraceBuffers& b) {
    b.shown.assign(static_cast<size_t>(count), 0.0f);
    if (d.mean) {
        const int n = std::min(count, static_cast<int>(d.mean->size()));
        if (c.integrateMode) {
            b.whole.assign(static_cast<size_t>(count), 0);
            for (int i = 0; i < n; ++i) {
                b.whole[static_cast<size_t>(i)] = static_cast<int16_t>(
                    std::clamp(std::lround((*d.mean)[static_cast<size_t>(i)]), -32768L, 32767L));
            }
            IntegrateSignal(b.whole.data(), count, d.intervalUs, b.shown.data());
        } else {
            std::copy_n(d.mean->begin(), n, b.shown.begin());
        }
    } else if (c.integrateMode) {
        std::copy_n(c.velocity.begin(), count, b.shown.begin());
    } else {
        std::copy_n(c.timeBuffer.begin(), count, b.shown.begin());
    }
    if (d.expGainPerMs > 0.0f)
        ApplyExpGain(std::span<const float>(b.shown), d.gainFrom, d.intervalUs, d.expGainPerMs,
                     b.shown);
}

}  // namespace

QColor SelectedBackground() { return {204, 255, 255}; }
QColor PlainBackground() { return {255, 255, 255}; }

LegendLayout LegendFor(QPainter& p, int width, const QFont& font) {
    const QFontMetrics fm(font, p.device());
    std::array<int, 4> widths{};
    for (size_t i = 0; i < 4; ++i)
        widths[i] = fm.horizontalAdvance(QString::fromUtf16(kLegendItems[i].label));
    // Measured on the widest readout a test gives, so the legend keeps its place
    // while the cursor moves.
    const int readout =
        fm.horizontalAdvance(ReadoutText(88.888f, 8.888f, 88.888f, 88.888f, 2000, 1, 20));
    return LayOutLegend(width, widths, fm.height(), readout);
}

void DrawLegend(QPainter& p, int width, const QFont& font) {
    const LegendLayout layout = LegendFor(p, width, font);
    p.setFont(font);
    for (size_t i = 0; i < 4; ++i) {
        const int x = layout.x[i];
        p.setPen(Qt::black);
        TextAt(p, x, 10, QString::fromUtf16(kLegendItems[i].label));
        p.setPen(QPen(kLegendItems[i].colour, 1));
        p.drawLine(x, layout.lineY, x + kLegendLine, layout.lineY);
    }
}

void DrawCentreLine(QPainter& p, QSize size) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLine(0, size.height() / 2, size.width(), size.height() / 2);
}

void DrawTrace(QPainter& p, QSize size, const ChannelState& c, int sampleCount, int fill,
               TraceBuffers& b, const TraceDisplay& display) {
    const TimeScale ts = MakeTimeScale(size.width(), sampleCount, c.zoom);
    const int count = std::clamp(sampleCount, 0, 2048);
    b.shown.clear();
    if (!display.Plain()) ShownValues(c, count, display, b);
    const float* shown = b.shown.empty() ? nullptr : b.shown.data();
    TraceScale vs;
    if (c.integrateMode)
        vs = MakeIntegratedScale(size.height(), shown ? shown : c.velocity.data(), count,
                                 c.ampFactor);
    else
        vs = MakeTraceScale(size.height(), c.maxAmplitude, c.ampFactor);
    if (!vs.valid || count < 2) return;
    if (shown) {
        BuildTrace(shown, count, ts, vs, fill, b.trace, fill ? &b.fill : nullptr);
    } else if (c.integrateMode) {
        BuildTrace(c.velocity.data(), count, ts, vs, fill, b.trace, fill ? &b.fill : nullptr);
    } else {
        BuildTrace(c.timeBuffer.data(), count, ts, vs, fill, b.trace, fill ? &b.fill : nullptr);
    }
    // A wide pen costs far more than thin lines: the wide trace is two thin
    // polylines a pixel apart, which cover the same pixels.
    const QPen pen(Qt::black, 1);
    if (fill && b.fill.size() > 2) {
        p.setPen(pen);
        p.setBrush(Qt::black);
        p.drawPolygon(b.fill.data(), static_cast<int>(b.fill.size()));
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(pen);
    p.drawPolyline(b.trace.data(), static_cast<int>(b.trace.size()));
    if (c.traceWidth >= 2) {
        p.translate(1, 1);
        p.drawPolyline(b.trace.data(), static_cast<int>(b.trace.size()));
        p.translate(-1, -1);
    }
}

void DrawBoltDiagram(QPainter& p, QSize size, const ChannelState& c, const TimeScale& ts) {
    const int h = size.height();
    const auto band = [h](int k) { return h - (k * h) / 40; };
    p.setPen(Qt::NoPen);
    if (c.freeEndSet && c.bottomSet) {
        const int x1 = ts.X(c.freeEndPos), x2 = ts.X(c.bottomPos);
        p.fillRect(QRect(QPoint(x1, band(6)), QPoint(x2 - 1, band(3) - 1)), QColor(202, 202, 202));
        if (c.headSet)
            p.fillRect(QRect(QPoint(ts.X(c.headPos), band(5)), QPoint(x2 - 1, band(4) - 1)),
                       Qt::black);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    for (size_t k = 0; k < 3; ++k) {
        if (c.defectStart[k] > 0 && c.defectEnd[k] > 0) {
            p.drawEllipse(QRect(QPoint(ts.X(c.defectStart[k]), band(6)),
                                QPoint(ts.X(c.defectEnd[k]) - 1, band(3) - 1)));
        }
    }
    if (c.integrateMode) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(QRect(20, 20, 20, 20));
        p.setBrush(Qt::NoBrush);
    }
}

void DrawTimeAxis(QPainter& p, QSize size, const TimeScale& ts, int32_t headPos, int32_t intervalUs,
                  int scroll) {
    const int w = size.width(), h = size.height();
    const int yb = h - (2 * h) / 40;
    const int labelTop = h - (3 * h) / 80;
    p.setPen(QPen(Qt::black, 1));
    p.setFont(SongFont(10.5));
    p.drawLine(0, yb, w, yb);
    const std::vector<TimeTick> ticks = TimeAxisTicks(ts, headPos, intervalUs);
    std::vector<AxisLabel> labels;
    for (const TimeTick& t : ticks) {
        const int x = t.x - scroll;
        if (t.major && x >= 0 && x < w) labels.push_back({x, 0, t.label});
    }
    const QFontMetrics fm = p.fontMetrics();
    for (AxisLabel& l : labels) l.width = fm.horizontalAdvance(l.text);
    const QString unit = QStringLiteral("ms");
    const AxisLabels layout = LayOutAxisLabels(std::move(labels), fm.horizontalAdvance(unit), w);
    // A long tick for each label shown; a tick whose label was left out stays
    // short, so that it never runs through the digits of another.
    std::vector<int> labelled;
    for (const AxisLabel& l : layout.labels) labelled.push_back(l.tickX);
    for (const TimeTick& t : ticks) {
        const int x = t.x - scroll;
        if (x < 0 || x > w) continue;
        const bool longTick =
            t.major && std::find(labelled.begin(), labelled.end(), x) != labelled.end();
        p.drawLine(x, yb, x, longTick ? h - h / 40 : labelTop);
    }
    for (const AxisLabel& l : layout.labels) TextAt(p, l.x, labelTop, l.text);
    TextAt(p, layout.unitX, labelTop, unit);
}

void DrawMeanLabel(QPainter& p, int width, const QString& text, const QFont& font) {
    const LegendLayout layout = LegendFor(p, width, font);
    p.setFont(font);
    p.setPen(QColor(0, 0, 160));
    const QFontMetrics fm = p.fontMetrics();
    // Under the readout, right-aligned, where the late part of a trace is quiet.
    const int y = std::max(layout.lineY, layout.readoutY + fm.height()) + 6;
    TextAt(p, std::max(0, width - fm.horizontalAdvance(text) - 20), y, text);
}

void DrawReadout(QPainter& p, int width, const QString& text, const QFont& font) {
    const LegendLayout layout = LegendFor(p, width, font);
    p.setFont(font);
    p.setPen(Qt::black);
    const int x = std::min(layout.readoutX, width - p.fontMetrics().horizontalAdvance(text) - 20);
    TextAt(p, x, layout.readoutY, text);
}

void DrawSpectrumPlot(QPainter& p, QSize size, const ChannelState& c, int n, const PlotScale& scale,
                      float resolutionHz, TraceBuffers& b, int scroll) {
    n = std::clamp(n, 0, 2048);
    p.translate(-scroll, 0);
    PlotPolyline(p, size, n, scale.lo, scale.scaleY, scale.stepX, c.zoom, b, [&c](int i) {
        return static_cast<double>(c.spectrumBuffer[static_cast<size_t>(i)]);
    });
    p.translate(scroll, 0);
    const int w = size.width(), h = size.height();
    AxisLine(p, size);
    p.setFont(AxisFont());
    std::vector<AxisLabel> labels;
    for (int m = 0; m <= 10; ++m) {
        const int xm = m * w / 10;
        p.drawLine(xm, h - 20, xm, h - 15);
        const double kHz = TickKHz(xm + scroll, scale.stepX, c.zoom, resolutionHz);
        if (m < 10) labels.push_back({xm, 0, QString::asprintf("%0.1f", kHz)});
    }
    DrawAxisLabels(p, w, h - 14, std::move(labels), QStringLiteral("(kHz)"));
    TextAt(p, 10, 10, QStringLiteral("A"));
}

void DrawSpectrumReadouts(QPainter& p, int width, const SpectrumReadouts& c, const QFont& font) {
    p.setFont(font);
    p.setPen(Qt::black);
    const QString first = QString::asprintf("FMAX:%.2f KHz", static_cast<double>(c.fmaxKHz));
    const QString second = QString::asprintf("Cur:%.2f KHz", static_cast<double>(c.curKHz));
    // An eighth of the width from the right, or as far left as the texts need.
    const int widest = std::max(p.fontMetrics().horizontalAdvance(first),
                                p.fontMetrics().horizontalAdvance(second));
    const int left = std::max(0, std::min(width - width / 8, width - widest - 10));
    TextAt(p, left, 10, first);
    TextAt(p, left, p.fontMetrics().height() + 20, second);
}

void DrawPhasePlot(QPainter& p, QSize size, const ChannelState& c, int n, const PlotScale& scale,
                   float resolutionHz, TraceBuffers& b, int scroll) {
    const int count = std::clamp(n, 0, 2048);
    p.translate(-scroll, 0);
    PlotPolyline(p, size, count, scale.lo, scale.scaleY, scale.stepX, c.zoom, b,
                 [&c](int i) { return static_cast<double>(c.phaseTable[static_cast<size_t>(i)]); });
    p.translate(scroll, 0);
    const int w = size.width(), h = size.height();
    const int f = std::min(n, w);
    AxisLine(p, size);
    p.setFont(AxisFont());
    std::vector<AxisLabel> labels;
    for (int m = 0; m <= 10; ++m) {
        const int xm = m * f / 10;
        p.drawLine(xm, h - 20, xm, h - 15);
        const double kHz = TickKHz(xm + scroll, scale.stepX, c.zoom, resolutionHz);
        if (m < 10) labels.push_back({xm, 0, QString::asprintf("%0.2f", kHz)});
    }
    DrawAxisLabels(p, w, h - 14, std::move(labels), QStringLiteral("(kHz)"));
    const int t = p.fontMetrics().height();
    TextAt(p, 5, 0, QStringLiteral("180°"));
    TextAt(p, 5, h - t - 20, QStringLiteral("-180°"));
    TextAt(p, 5, (h - 20) / 2 - t, QStringLiteral("0°"));
    p.drawLine(0, (h - 20) / 2, w, (h - 20) / 2);
}

void DrawEnergyPlot(QPainter& p, QSize size, const ChannelState& c, int n, const PlotScale& scale,
                    int32_t intervalUs, TraceBuffers& b, int scroll) {
    const int count = std::clamp(n, 0, 2048);
    p.translate(-scroll, 0);
    PlotPolyline(p, size, count, scale.lo, scale.scaleY, scale.stepX, c.zoom, b, [&c](int i) {
        return static_cast<double>(c.energyTable[static_cast<size_t>(i)]);
    });
    p.translate(scroll, 0);
    const int w = size.width(), h = size.height();
    const int g = std::min(n, w);
    AxisLine(p, size);
    p.setFont(AxisFont());
    const double shift = scale.stepX > 0.0f ? scroll / static_cast<double>(scale.stepX) : 0.0;
    std::vector<AxisLabel> labels;
    for (int i = 0; i <= 10; ++i) {
        const int xi = g * i / 10;
        p.drawLine(xi, h - 20, xi, h - 15);
        if (i < 10)
            labels.push_back(
                {xi, 0, QString::number(EnergyTickUs(i, n, intervalUs, c.zoom, shift))});
    }
    DrawAxisLabels(p, w, h - 14, std::move(labels), QStringLiteral("(us)"));
    TextAt(p, 10, 10, QStringLiteral("E"));
}

void DrawMarkerLines(QPainter& p, QSize size, const ChannelState& c, const TimeScale& ts,
                     const MarkerPreview* preview) {
    const int h = size.height();
    const auto line = [&](MarkerKind kind, int32_t set, int32_t pos, int32_t unsureBit,
                          const QColor& colour) {
        const bool dragged = preview && preview->kind == kind;
        if (dragged) pos = preview->sample;
        if (!set && !dragged) return;
        // Dashed while it is the picker's unsure guess; a dragged line is the analyst's.
        const bool dashed = (c.unsure & unsureBit) != 0 && !dragged;
        VerticalNotXor(p, ts.X(pos), 0, h, QPen(colour, 2, dashed ? Qt::DashLine : Qt::SolidLine));
    };
    line(MarkerKind::Head, c.headSet, c.headPos, kUnsureHead, kHeadColour);
    line(MarkerKind::FreeEnd, c.freeEndSet, c.freeEndPos, kUnsureFreeEnd, kFreeEndColour);
    line(MarkerKind::Bottom, c.bottomSet, c.bottomPos, kUnsureBottom, kBottomColour);
    for (size_t k = 0; k < 3; ++k) {
        if (c.defectStartSet && c.defectStart[k] > 0) {
            VerticalNotXor(p, ts.X(c.defectStart[k]), 0, h, QPen(kDefectStartColour, 2));
        }
        if (c.defectEndSet && c.defectEnd[k] > 0)
            VerticalNotXor(p, ts.X(c.defectEnd[k]), 0, h, QPen(kDefectEndColour, 2));
    }
}

void DrawCursorLine(QPainter& p, QSize size, const ChannelState& c, const TimeScale& ts) {
    if (c.cursorPos > 0) VerticalNotXor(p, ts.X(c.cursorPos), 0, size.height(), QPen(Qt::black, 1));
}

void DrawSegmentLines(QPainter& p, QSize size, const ChannelState& c, const TimeScale& ts,
                      const std::vector<float>* shown) {
    const int h = size.height();
    for (const int32_t index : {c.incidentEnd, c.reflectedEnd}) {
        if (index <= 0) continue;
        float v = index < 3072 ? c.timeBuffer[static_cast<size_t>(index)] : 0.0f;
        if (shown && !c.integrateMode && static_cast<size_t>(index) < shown->size())
            v = (*shown)[static_cast<size_t>(index)];
        const float scale =
            c.maxAmplitude > 0 ? static_cast<float>(h) / (2.0f * static_cast<float>(c.maxAmplitude))
                               : 0.0f;
        // Kept where the painter can draw, however large a gained value.
        const auto y = static_cast<double>(static_cast<float>(h / 2) - scale * c.ampFactor * v);
        const int y0 = std::isfinite(y) ? DrawableCoordinate(y) : h / 2;
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        p.setPen(QPen(kSegmentColour, 1, Qt::DotLine));
        p.drawLine(ts.X(index), y0, ts.X(index), h);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

}  // namespace ankora
