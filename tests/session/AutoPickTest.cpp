#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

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

// Noisy simulated bolts give picks of every confidence: those placed less
// sure than kAutoPickSureConfidence are marked unsure, the others not; a hand
// placement or move of a marker clears its mark, and undo brings it back.
TEST_F(AutoPickTest, UnsurePicksAreMarkedUntilPlacedByHand) {
    const struct {
        boltsim::BoltCase kind;
        uint32_t seed;
    } bolts[] = {{boltsim::BoltCase::Short, 2},
                 {boltsim::BoltCase::Voids, 8},
                 {boltsim::BoltCase::Sound, 2},
                 {boltsim::BoltCase::Sound, 5}};
    int unsure = 0, sure = 0;
    for (const auto& bolt : bolts) {
        const boltsim::Bolt b = boltsim::RandomBolt(bolt.kind, bolt.seed);
        const QString path = dir.filePath(QStringLiteral("r%1.mg").arg(++files));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(boltsim::MgFile(b, boltsim::Record(b, boltsim::CleanChannels(b), 15.0, b.seed)));
        f.close();
        Session s;
        const RibbonValues typed = Open(s, path);
        const Session::AutoPickResult picked = s.AutoPick(-1, typed);
        for (int ch = 0; ch < 3; ++ch) {
            SCOPED_TRACE(ch);
            const ChannelState& c = s.Channel(ch);
            if (!picked.placed[static_cast<size_t>(ch)]) {
                EXPECT_EQ(c.unsure, 0);
                continue;
            }
            const bool low = *picked.confidence[static_cast<size_t>(ch)] < kAutoPickSureConfidence;
            EXPECT_EQ(c.unsure, low ? kUnsureHead | kUnsureFreeEnd | kUnsureBottom : 0);
            (low ? unsure : sure) += 1;
            if (!low || unsure > 1) continue;

            // The first unsure channel: the analyst corrects it.
            const AnalysisSnapshot picks = s.Snapshot();
            const int bottomX = s.Scale(ch).X(c.bottomPos);
            ASSERT_EQ(s.MarkerAt(ch, bottomX + 2), MarkerKind::Bottom);
            s.MoveMarker(ch, MarkerKind::Bottom, bottomX + 3, typed);
            EXPECT_EQ(c.bottomPos, picks.channels[static_cast<size_t>(ch)].analysis.bottomPos + 3);
            EXPECT_EQ(c.unsure, kUnsureHead | kUnsureFreeEnd);
            // Placed by hand where it already was: the analyst confirms it.
            ByHand(s, ch, c.headPos, MarkerKind::Head, typed);
            EXPECT_EQ(c.unsure, kUnsureFreeEnd);
            EXPECT_FALSE(s.Snapshot().SameAnalysis(picks));
            s.Restore(picks);
            EXPECT_EQ(c.unsure, kUnsureHead | kUnsureFreeEnd | kUnsureBottom);
            s.ClearMarkers(ch);
            EXPECT_EQ(c.unsure, 0);
        }
    }
    // The set holds both kinds, or it tests nothing.
    EXPECT_GT(unsure, 0);
    EXPECT_GT(sure, 0);
}

// A marker moved by hand goes through the marker command: a move the rules
// refuse leaves it where it was, with the message.
TEST_F(AutoPickTest, MovingAMarkerFollowsTheMarkerRules) {
    Session s;
    const RibbonValues typed = Open(s, Write(Sound()));
    ASSERT_TRUE(s.AutoPick(0, typed).placed[0]);
    const ChannelState& c = s.Channel(0);
    const int32_t head = c.headPos, freeEnd = c.freeEndPos, bottom = c.bottomPos;
    const TimeScale ts = s.Scale(0);
    EXPECT_EQ(s.MarkerAt(0, ts.X(head) - Session::kMarkerGrabPixels), MarkerKind::Head);
    EXPECT_FALSE(s.MarkerAt(0, ts.X(bottom) + Session::kMarkerGrabPixels + 1));
    EXPECT_FALSE(s.MarkerAt(0, (ts.X(freeEnd) + ts.X(bottom)) / 2));

    const Outcome refused = s.MoveMarker(0, MarkerKind::Bottom, ts.X(head) - 1, typed);
    EXPECT_EQ(refused.warning, QStringLiteral("定义的桩底位置不得小于桩顶和外露！"));
    EXPECT_EQ(c.bottomPos, bottom);
    const Outcome moved = s.MoveMarker(0, MarkerKind::Bottom, ts.X(bottom + 10), typed);
    EXPECT_TRUE(moved.warning.isEmpty());
    EXPECT_EQ(c.bottomPos, bottom + 10);
    EXPECT_EQ(c.cursorSet, 0);
    ASSERT_TRUE(moved.lengths);  // fixed speeds: the lengths follow, as for a placement
    EXPECT_EQ(moved.lengths->second, c.anchorLength);
    EXPECT_GT(c.anchorLength,
              LengthsAtFixedSpeeds(head, freeEnd, bottom, c.bodySpeed, c.systemSpeed, 10).anchored);
}

// The mean is on the selected channel's samples, each channel aligned at its
// head marker, or where the picker finds its head; a channel without a pulse
// is left out.
TEST_F(AutoPickTest, ChannelMeanAlignsAtPlacedOrPickedHeads) {
    boltsim::Bolt b = Sound();  // the blows start 30, 35 and 25 samples in
    std::array<std::vector<int16_t>, 3> channels =
        boltsim::Record(b, boltsim::CleanChannels(b), 30.0, 5);
    std::fill(channels[2].begin(), channels[2].end(), int16_t{0});
    const QString path = dir.filePath(QStringLiteral("silent3.mg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(boltsim::MgFile(b, channels));
    f.close();
    Session s;
    const RibbonValues typed = Open(s, path);
    s.Press(1);
    const auto heads = s.AlignmentHeads();
    ASSERT_TRUE(heads[0] && heads[1]);
    EXPECT_FALSE(heads[2]);
    EXPECT_NEAR(*heads[1] - *heads[0], 5, 1);
    const ChannelMean& m = s.Mean();
    EXPECT_EQ(m.reference, 1);
    EXPECT_EQ(m.included, (std::array<bool, 3>{true, true, false}));
    const auto at = [&](int ch, int32_t i) {
        return static_cast<float>(s.Channel(ch).timeBuffer[static_cast<size_t>(i)]);
    };
    for (const int32_t d : {0, 7, 60}) {
        EXPECT_FLOAT_EQ(m.values[static_cast<size_t>(*heads[1] + d)],
                        (at(0, *heads[0] + d) + at(1, *heads[1] + d)) / 2.0f)
            << d;
    }
    // A head placed by hand is the one the mean aligns at.
    const uint64_t version = s.MeanVersion();
    s.Press(0);
    ByHand(s, 0, *heads[0] + 3, MarkerKind::Head, typed);
    s.Press(1);
    EXPECT_EQ(s.AlignmentHeads()[0], *heads[0] + 3);
    EXPECT_NE(s.MeanVersion(), version);
    EXPECT_FLOAT_EQ(s.Mean().values[static_cast<size_t>(*heads[1])],
                    (at(0, *heads[0] + 3) + at(1, *heads[1])) / 2.0f);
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
