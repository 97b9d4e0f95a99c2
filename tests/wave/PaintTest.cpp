#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "mgsynth/MgBuilder.h"
#include "mgsynth/SynthTest.h"
#include "record/MgLayout.h"
#include "session/Session.h"
#include "wave/ChannelPainter.h"
#include "wave/WaveFont.h"

namespace ankora {
namespace {

constexpr int kW = 1920;
constexpr int kH = 360;

// A saved analysis whose stored values are set by the case.
struct Extreme {
    const char* name;
    std::function<void(synth::MgBuilder&)> apply;
};

void Positions(synth::MgBuilder& b, int32_t v) {
    for (int ch = 0; ch < 3; ++ch) {
        for (int off : {mg::HeadPos(ch), mg::FreeEndPos(ch), mg::BottomPos(ch),
                        mg::DefectStart0(ch), mg::DefectEnd0(ch), mg::DefectStart1(ch),
                        mg::DefectEnd2(ch), mg::IncidentEnd(ch), mg::ReflectedEnd(ch)})
            b.I32(off, v);
    }
}

std::vector<Extreme> Cases() {
    std::vector<Extreme> cases;
    const int32_t positions[] = {INT32_MIN, -1, 0, 2048, 3072, INT32_MAX};
    for (int32_t v : positions)
        cases.push_back({"positions", [v](synth::MgBuilder& b) { Positions(b, v); }});
    // A head far right of the view and one far left, with the other markers sane.
    cases.push_back({"head only far", [](synth::MgBuilder& b) {
                         Positions(b, 300);
                         b.I32(mg::HeadPos(0), 2000000000);
                     }});
    for (int32_t v : {0, -1, INT32_MIN, INT32_MAX}) {
        cases.push_back({"maxAmplitude", [v](synth::MgBuilder& b) {
                             for (int ch = 0; ch < 3; ++ch) b.I32(mg::MaxAmplitude(ch), v);
                         }});
    }
    for (int32_t v : {0, 1, 2048})
        cases.push_back({"sampleCount", [v](synth::MgBuilder& b) { b.I32(mg::kSampleCount, v); }});
    for (int32_t v : {0, -1, INT32_MAX}) {
        cases.push_back(
            {"interval", [v](synth::MgBuilder& b) { b.I32(mg::kSampleIntervalUs, v); }});
    }
    for (int32_t v : {INT32_MIN, INT32_MAX}) {
        cases.push_back({"filter", [v](synth::MgBuilder& b) {
                             for (int ch = 0; ch < 3; ++ch) b.I32(mg::FilterHz(ch), v);
                         }});
    }
    for (int32_t v : {0, INT32_MIN, INT32_MAX}) {
        cases.push_back({"speeds", [v](synth::MgBuilder& b) {
                             b.I32(mg::kBodySpeed, v).I32(mg::kSystemSpeed, v);
                         }});
    }
    const float floats[] = {std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), 3.4e38f, -3.4e38f};
    for (float v : floats) {
        cases.push_back({"lengths", [v](synth::MgBuilder& b) {
                             for (int ch = 0; ch < 3; ++ch) {
                                 b.F32(mg::ExposedLength(ch), v)
                                     .F32(mg::TotalLength(ch), v)
                                     .F32(mg::PanelAnchorLength(ch), v);
                             }
                             b.F32(mg::kInstrBoltLength, v).F32(mg::kInstrExposedLength, v);
                         }});
    }
    return cases;
}

QByteArray Build(const Extreme& e) {
    synth::SynthOptions o;
    synth::MgBuilder b;
    const auto channels = synth::SynthesiseChannels(o);
    for (int ch = 0; ch < 3; ++ch) b.Samples(ch, channels[static_cast<size_t>(ch)]);
    Positions(b, 0);
    b.I32(mg::kAnalysisSaved, 1).I32(mg::kBodySpeed, 5000).I32(mg::kSystemSpeed, 4000);
    for (int ch = 0; ch < 3; ++ch) b.I32(mg::FilterHz(ch), 3000).I32(mg::MaxAmplitude(ch), 1700);
    b.I32(mg::HeadPos(0), 40).I32(mg::FreeEndPos(0), 60).I32(mg::BottomPos(0), 300);
    e.apply(b);
    return b.Bytes();
}

// Every plot mode of every channel, maximised so that the time axis is drawn,
// with and without a fill, for stored values at and beyond every limit.
TEST(PaintChannel, ExtremeStoredValuesPaintInEveryMode) {
    QTemporaryDir dir;
    const QFont font = WaveFont();
    TraceBuffers buffers;
    QImage base(kW, kH, QImage::Format_RGB32), composed(kW, kH, QImage::Format_RGB32);
    int index = 0;
    for (const Extreme& e : Cases()) {
        SCOPED_TRACE(testing::Message() << e.name << " #" << index);
        const QString path = dir.filePath(QStringLiteral("x%1.mg").arg(index++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Build(e));
        f.close();
        Session s;
        ASSERT_TRUE(s.Open(path, dir.path(), AnchorRule::PanelAnchorLength).ok);
        for (int ch = 0; ch < 3; ++ch) s.SetViewSize(ch, QSize(kW, kH));
        s.ToggleMaximise(0);
        if (index % 2) s.FrameCommand(ID_FILL_UPPER);
        for (const int mode : {ID_VIEW_TIME, ID_VIEW_SPECTRUM, ID_VIEW_PHASE, ID_VIEW_ENERGY}) {
            s.FrameCommand(mode);
            for (int ch = 0; ch < 3; ++ch) {
                PaintChannel(s, ch, base, composed, font, buffers);
                const TimeScale ts = s.Scale(ch);
                EXPECT_LE(
                    TimeAxisTicks(ts, s.Channel(ch).headPos, s.Current().data.sampleIntervalUs)
                        .size(),
                    static_cast<size_t>(kW));
            }
        }
        // The zoom extremes too.
        s.FrameCommand(ID_VIEW_TIME);
        s.FrameCommand(ID_ZOOM_OUT);
        PaintChannel(s, 0, base, composed, font, buffers);
        for (int i = 0; i < 4; ++i) s.FrameCommand(ID_ZOOM_IN);
        PaintChannel(s, 0, base, composed, font, buffers);
    }
}

TEST(PaintChannel, TheTraceIsRedrawnOnlyWhenWhatItShowsChanges) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(synth::SynthesiseFile(synth::SynthOptions{}));
    f.close();
    Session s;
    ASSERT_TRUE(s.Open(path, dir.path(), AnchorRule::PanelAnchorLength).ok);
    for (int ch = 0; ch < 3; ++ch) s.SetViewSize(ch, QSize(900, 200));
    QImage base(900, 200, QImage::Format_RGB32), composed(900, 200, QImage::Format_RGB32);
    TraceBuffers buffers;
    TraceLayer layer;
    const auto paint = [&] {
        PaintChannel(s, 0, base, composed, WaveFont(), buffers, &layer);
        return layer.image.cacheKey();
    };
    const qint64 first = paint();
    s.Release(0, 300);  // the cursor
    s.PlaceMarker(0, MarkerKind::Head, RibbonValues{});
    EXPECT_EQ(paint(), first);
    // What the layer shows is what a full paint shows.
    QImage full(900, 200, QImage::Format_RGB32), fullComposed(900, 200, QImage::Format_RGB32);
    PaintChannel(s, 0, full, fullComposed, WaveFont(), buffers);
    EXPECT_EQ(composed, fullComposed);
    s.SetFilter(0, 500);
    EXPECT_NE(paint(), first);
    const qint64 filtered = paint();
    s.Amplitude(0, true);
    EXPECT_NE(paint(), filtered);
}

TEST(PaintChannel, PaintingChangesNothingInTheSession) {
    QTemporaryDir dir;
    synth::SynthOptions o;
    o.withAnalysis = true;
    const QString path = dir.filePath(QStringLiteral("a.mg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(synth::SynthesiseFile(o));
    f.close();
    Session s;
    ASSERT_TRUE(s.Open(path, dir.path(), AnchorRule::PanelAnchorLength).ok);
    for (int ch = 0; ch < 3; ++ch) s.SetViewSize(ch, QSize(900, 200));
    s.Release(0, 300);
    const auto snapshot = [&s] {
        QByteArray bytes;
        for (int ch = 0; ch < 3; ++ch) {
            bytes.append(reinterpret_cast<const char*>(&s.Channel(ch)), sizeof(ChannelState));
        }
        return bytes;
    };
    const SpectrumResult spectrum = s.Frame().spectrumResult;
    QImage base(900, 200, QImage::Format_RGB32), composed(900, 200, QImage::Format_RGB32);
    TraceBuffers buffers;
    for (const int mode : {ID_VIEW_TIME, ID_VIEW_SPECTRUM, ID_VIEW_PHASE, ID_VIEW_ENERGY}) {
        s.FrameCommand(mode);
        const QByteArray before = snapshot();
        for (int ch = 2; ch >= 0; --ch) PaintChannel(s, ch, base, composed, WaveFont(), buffers);
        EXPECT_EQ(snapshot(), before) << mode;
    }
    EXPECT_EQ(s.Frame().spectrumResult.peakHz, spectrum.peakHz);
}

}  // namespace
}  // namespace ankora
