#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "boltsim/GroutedBolt.h"
#include "session/Session.h"

namespace ankora {
namespace {

// Sessions on simulated bolts, their views one pixel per sample, so that a
// hand can put the cursor on any sample.
class AutoPickTest : public ::testing::Test {
protected:
    static boltsim::Bolt Sound() {
        boltsim::Bolt b;  // 10 us sampling
        b.anchorM = 2.8;  // 3.0 m in all, designed 3.1 m
        b.designLengthM = 3.1;
        b.onsetCells = {120, 140, 100};
        return b;
    }
    static boltsim::Bolt Endless() {  // nothing reflects beyond the free end
        boltsim::Bolt b = Sound();
        b.toeImpedance = b.groutImpedance;
        b.groutScatter = 0.0;
        return b;
    }
    QString Write(const boltsim::Bolt& b) {
        const QString path = dir.filePath(QStringLiteral("b%1.mg").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(boltsim::MgFile(b, boltsim::Record(b, boltsim::CleanChannels(b), 30.0, 5)));
        return path;
    }
    // Opens path in s; the ribbon's boxes as opening fills them.
    RibbonValues Open(Session& s, const QString& path) {
        const Session::OpenResult r = s.Open(path, dir.path(), AnchorRule::TotalMinusExposed);
        EXPECT_TRUE(r.ok);
        for (int ch = 0; ch < 3; ++ch) s.SetViewSize(ch, QSize(2048, 200));
        RibbonValues typed;
        std::tie(typed.bodySpeed, typed.systemSpeed) = *r.outcome.speeds;
        std::tie(typed.exposedLength, typed.anchorLength) = *r.outcome.lengths;
        return typed;
    }
    static Outcome ByHand(Session& s, int ch, int32_t sample, MarkerKind kind,
                          const RibbonValues& typed) {
        s.Release(ch, sample);
        return s.PlaceMarker(ch, kind, typed);
    }
    QTemporaryDir dir;
    int files = 0;
};

void ExpectSameAnalysis(const ChannelState& a, const ChannelState& b) {
    EXPECT_EQ(a.headPos, b.headPos);
    EXPECT_EQ(a.freeEndPos, b.freeEndPos);
    EXPECT_EQ(a.bottomPos, b.bottomPos);
    EXPECT_EQ(a.headSet + a.freeEndSet + a.bottomSet, b.headSet + b.freeEndSet + b.bottomSet);
    EXPECT_EQ(a.bodySpeed, b.bodySpeed);
    EXPECT_EQ(a.systemSpeed, b.systemSpeed);
    EXPECT_EQ(a.exposedLength, b.exposedLength);
    EXPECT_EQ(a.anchorLength, b.anchorLength);
    EXPECT_EQ(a.totalLength, b.totalLength);
    EXPECT_EQ(a.compactnessPct, b.compactnessPct);
    EXPECT_EQ(a.compactnessGrade, b.compactnessGrade);
    EXPECT_EQ(a.qualityGrade, b.qualityGrade);
    EXPECT_EQ(a.panelAnchorLength, b.panelAnchorLength);
    EXPECT_EQ(a.cursorSet, b.cursorSet);
}

// Whatever the ribbon mode and the panel's method, automatic picking leaves a
// channel, the ribbon and the panel exactly as the analyst placing the same
// samples by hand would.
TEST_F(AutoPickTest, PlacesAsTheMarkerCommandsDo) {
    const QString path = Write(Sound());
    struct Mode {
        const char* name;
        bool fixedLength;
        int32_t method;
    } modes[] = {{"fixed speeds, reflected energy", false, 0},
                 {"fixed lengths, length calculation", true, 1}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        Session autoSession, handSession;
        const RibbonValues typed = Open(autoSession, path);
        Open(handSession, path);
        for (Session* s : {&autoSession, &handSession}) {
            if (m.fixedLength) s->FrameCommand(ID_CHECK_FIXED_LENGTH);
            s->SetMethod(m.method, QString());
        }
        const Session::AutoPickResult picked = autoSession.AutoPick(0, typed);
        ASSERT_TRUE(picked.placed[0]);
        EXPECT_GE(*picked.confidence[0], kAutoPickMinConfidence);
        EXPECT_FALSE(picked.confidence[1] || picked.confidence[2]);  // not looked at
        const ChannelState& c = autoSession.Channel(0);

        ByHand(handSession, 0, c.headPos, MarkerKind::Head, typed);
        ByHand(handSession, 0, c.bottomPos, MarkerKind::Bottom, typed);
        const Outcome last = ByHand(handSession, 0, c.freeEndPos, MarkerKind::FreeEnd, typed);
        ExpectSameAnalysis(c, handSession.Channel(0));
        EXPECT_EQ(picked.outcome.speeds, last.speeds);
        EXPECT_EQ(picked.outcome.lengths, last.lengths);
        EXPECT_TRUE(picked.outcome.panel);
        EXPECT_EQ(autoSession.Panel().shown.percentText, handSession.Panel().shown.percentText);
        EXPECT_EQ(autoSession.Panel().shown.anchorText, handSession.Panel().shown.anchorText);
        EXPECT_TRUE(picked.outcome.warning.isEmpty());
        EXPECT_TRUE(picked.outcome.Repaints(0));
        // Saved and read back, the markers are there.
        const TestRecord saved = autoSession.CollectRecord();
        EXPECT_EQ(saved.Channel(0).bottomPos, c.bottomPos);
        EXPECT_EQ(saved.Channel(0).totalLength, c.totalLength);
    }
}

TEST_F(AutoPickTest, ReplacesHandPlacedMarkersAndKeepsDefects) {
    Session s;
    const RibbonValues typed = Open(s, Write(Sound()));
    ByHand(s, 0, 1500, MarkerKind::Bottom, typed);
    ByHand(s, 0, 1400, MarkerKind::Head, typed);  // refused: the free end is not placed
    ByHand(s, 0, 900, MarkerKind::DefectStart, typed);
    const int32_t defect = s.Channel(0).defectStart[0];
    ASSERT_GT(defect, 0);
    const Session::AutoPickResult picked = s.AutoPick(0, typed);
    ASSERT_TRUE(picked.placed[0]);
    const ChannelState& c = s.Channel(0);
    EXPECT_LT(c.headPos, 100);
    EXPECT_LT(c.bottomPos, 500);  // 3 m at 4200 m/s: about 150 samples after the head
    EXPECT_EQ(c.defectStart[0], defect);
}

TEST_F(AutoPickTest, PlacesNothingWhereItIsUnsure) {
    Session s;
    const RibbonValues typed = Open(s, Write(Endless()));
    ByHand(s, 1, 600, MarkerKind::Bottom, typed);
    const ChannelState before = s.Channel(1);
    const Session::AutoPickResult picked = s.AutoPick(-1, typed);
    for (int ch = 0; ch < 3; ++ch) {
        SCOPED_TRACE(ch);
        ASSERT_TRUE(picked.confidence[static_cast<size_t>(ch)]);
        EXPECT_LT(*picked.confidence[static_cast<size_t>(ch)], kAutoPickMinConfidence);
        EXPECT_FALSE(picked.placed[static_cast<size_t>(ch)]);
    }
    ExpectSameAnalysis(s.Channel(1), before);
    EXPECT_FALSE(picked.outcome.speeds || picked.outcome.lengths || picked.outcome.panel);
    EXPECT_EQ(picked.outcome.repaint, 0);
}

// All three channels; the ribbon's boxes and the panel end on the selected one.
TEST_F(AutoPickTest, AllChannelsEndOnTheSelectedOne) {
    Session s;
    const RibbonValues typed = Open(s, Write(Sound()));
    s.Press(1);
    const Session::AutoPickResult picked = s.AutoPick(-1, typed);
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_TRUE(picked.placed[static_cast<size_t>(ch)]) << ch;
        EXPECT_TRUE(picked.outcome.Repaints(ch)) << ch;
    }
    const ChannelState& selected = s.Channel(1);
    ASSERT_TRUE(picked.outcome.lengths);
    EXPECT_EQ(picked.outcome.lengths->first, selected.exposedLength);
    EXPECT_EQ(picked.outcome.lengths->second, selected.anchorLength);
    EXPECT_EQ(s.Panel().shown.percentText, QString::number(selected.compactnessPct));
    EXPECT_EQ(s.SelectedChannel(), 1);
}

TEST(AutoPick, NothingBeforeAFileIsOpen) {
    Session s;
    const Session::AutoPickResult picked = s.AutoPick(-1, RibbonValues{0.2f, 3.0f, 5000, 4000});
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_FALSE(picked.confidence[static_cast<size_t>(ch)]);
        EXPECT_EQ(s.Channel(ch).headSet, 0);
    }
}

}  // namespace
}  // namespace ankora
