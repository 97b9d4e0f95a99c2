#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "mgsynth/SynthTest.h"
#include "session/Session.h"

namespace ankora {
namespace {

class SessionTest : public ::testing::Test {
protected:
    void Open(int samples) {
        synth::SynthOptions o;
        o.sampleCount = samples;
        path = dir.filePath(QStringLiteral("t%1.mg").arg(samples));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(synth::SynthesiseFile(o));
        f.close();
        ASSERT_TRUE(s.Open(path, dir.path(), AnchorRule::TotalMinusExposed).ok);
        for (int ch = 0; ch < 3; ++ch) s.SetViewSize(ch, QSize(kWidth, 200));
    }
    static constexpr int kWidth = 800;
    QTemporaryDir dir;
    QString path;
    Session s;
};

// Released beside the view (over the file list, past its right edge), the
// cursor stays on the view and a marker placed there on a sample that exists.
TEST_F(SessionTest, ReleasingOffTheViewKeepsCursorAndMarkersInside) {
    for (const int samples : {512, 2048}) {
        for (const int x : {-40, 0, kWidth - 1, kWidth + 600}) {
            SCOPED_TRACE(testing::Message() << samples << " samples, release at " << x);
            Open(samples);
            s.Press(0);
            s.Drag(0, x);
            s.Release(0, x);
            const ChannelState& c = s.Channel(0);
            EXPECT_GE(c.cursorX, 0);
            EXPECT_LE(c.cursorX, kWidth - 1);
            s.PlaceMarker(0, MarkerKind::Head, RibbonValues{});
            EXPECT_EQ(c.headSet, 1);
            EXPECT_GE(c.headPos, 1);
            EXPECT_LE(c.headPos, samples - 1);
            // Saved and read back, the head is still placed.
            const TestRecord rec = s.CollectRecord();
            EXPECT_EQ(rec.Channel(0).headPos, c.headPos);
        }
    }
}

TEST_F(SessionTest, SpectraFollowTheFilterAndNotThePaintOrder) {
    Open(1024);
    const SpectrumResult opened = s.Frame().spectrumResult;
    EXPECT_FLOAT_EQ(opened.resolutionHz, s.Channel(2).spectrum.resolutionHz);  // the last computed
    const auto before = s.Channel(1).spectrumBuffer;
    const auto otherBefore = s.Channel(0).spectrumBuffer;
    s.SetFilter(1, 300);
    EXPECT_NE(s.Channel(1).spectrumBuffer, before);
    EXPECT_EQ(s.Channel(0).spectrumBuffer, otherBefore);
    s.SetFilter(1, 10000);
    EXPECT_EQ(s.Channel(1).spectrumBuffer, before);
}

TEST_F(SessionTest, ThePhaseIsWorkedOutForThePhasePlot) {
    Open(1500);
    const auto expected = [&](int ch) {
        std::array<int16_t, 2048> samples = s.Channel(ch).workSamples;
        std::array<int32_t, 2048> phase{};
        SpectrumResult r;
        CalcSpectrum(samples, phase, 10.0f, r, 1500);
        return phase;
    };
    s.FrameCommand(ID_VIEW_PHASE);
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(s.Channel(ch).phaseTable, expected(ch)) << ch;
    s.SetFilter(1, 400);  // while it is shown, the phase follows the filter
    EXPECT_EQ(s.Channel(1).phaseTable, expected(1));
}

TEST_F(SessionTest, CommandsSayWhatTheWindowMustShow) {
    Open(2048);
    Outcome out = s.Press(1);
    EXPECT_TRUE(out.speeds.has_value());
    EXPECT_TRUE(out.lengths.has_value());
    EXPECT_TRUE(out.Repaints(0));  // the view that lost the selection
    EXPECT_TRUE(out.Repaints(1));
    EXPECT_FALSE(out.Repaints(2));
    EXPECT_EQ(s.SelectedChannel(), 1);

    s.Release(1, 100);
    out = s.PlaceMarker(1, MarkerKind::Bottom, RibbonValues{});
    EXPECT_TRUE(out.warning.isEmpty());
    s.Release(1, 300);
    out = s.PlaceMarker(1, MarkerKind::Head, RibbonValues{});  // beyond the bottom
    EXPECT_EQ(out.warning, QStringLiteral("定义的桩顶位置需小于外露和桩底！"));

    out = s.FrameCommand(ID_VIEW_SPECTRUM);
    EXPECT_TRUE(out.layout);
    EXPECT_TRUE(s.SpectralMode());
    out = s.Press(0);  // outside the time domain the panel is cleared
    EXPECT_TRUE(out.panel);
    EXPECT_EQ(s.Panel().shown.gradeIndex, -1);
}

TEST(Session, NothingAppliesBeforeAFileIsOpen) {
    Session s;
    const Outcome out = s.ApplyRibbon(RibbonValues{1.0f, 2.0f, 5000, 4000});
    EXPECT_FALSE(out.speeds || out.lengths || out.layout);
    EXPECT_EQ(s.Channel(0).bodySpeed, 0);
    EXPECT_FALSE(
        s.Open(QStringLiteral("/nonexistent/x.mg"), QString(), AnchorRule::TotalMinusExposed).ok);
    EXPECT_EQ(s.Frame().fileLoaded, 0);
}

}  // namespace
}  // namespace ankora
