#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUndoStack>

#include "app/RibbonBar.h"
#include "app/RibbonText.h"
#include "app/UndoHistory.h"
#include "boltsim/GroutedBolt.h"
#include "common/AppFixture.h"
#include "eval/EvaluationPanel.h"
#include "report/ReportPainter.h"
#include "report/ReportSettingsDialog.h"

namespace ankora::test {
namespace {

// The window on simulated bolts (10 us sampling, 2048 samples; the views are
// narrower than the record, so one pixel is one sample).
class AutoAnalysis : public AppFixture {
protected:
    static boltsim::Bolt Sound() {
        boltsim::Bolt b;
        b.anchorM = 2.8;
        b.designLengthM = 3.1;
        b.onsetCells = {120, 140, 100};  // the blows start 30, 35 and 25 samples in
        return b;
    }
    QString Bolt(const QString& name, const boltsim::Bolt& b, bool silentThird = false) {
        std::array<std::vector<int16_t>, 3> channels =
            boltsim::Record(b, boltsim::CleanChannels(b), 30.0, 5);
        if (silentThird) std::fill(channels[2].begin(), channels[2].end(), int16_t{0});
        return Write(name, boltsim::MgFile(b, channels));
    }
    void Open(const QString& path) {
        ASSERT_TRUE(frame->OpenDocument(path));
        Settle();
        ASSERT_LT(View(0)->width(), 2048);
    }
    int Placed(int ch) const {
        return State(ch).headSet + State(ch).freeEndSet + State(ch).bottomSet;
    }
    QString Status() const { return frame->StatusElement(0)->text(); }
    QAction* Button(int id) const { return frame->Ribbon()->Action(id); }
    QString Box(int id) const { return frame->Ribbon()->Edit(id)->text(); }
    // Pixels of column x in rows [y0, y1) that show the view's background.
    static int BackgroundIn(const QImage& img, int x, int y0, int y1) {
        const QColor bg = img.pixelColor(img.width() - 2, img.height() / 2 - 20);
        int n = 0;
        for (int y = y0; y < y1; ++y) n += img.pixelColor(x, y) == bg ? 1 : 0;
        return n;
    }
};

TEST_F(AutoAnalysis, PicksTheSelectedChannelOrAllThreeAsOneUndoStep) {
    EXPECT_FALSE(Button(ID_AUTO_PICK)->isEnabled());  // nothing open
    EXPECT_TRUE(Button(ID_AUTO_PICK)->toolTip().startsWith(QStringLiteral("自动判读 ( A )")));
    Open(Bolt(QStringLiteral("b.mg"), Sound()));
    ASSERT_TRUE(Button(ID_AUTO_PICK)->isEnabled());
    QTest::mouseClick(View(1), Qt::LeftButton, {}, QPoint(500, 40));

    Button(ID_AUTO_PICK)->trigger();
    EXPECT_EQ(Placed(1), 3);
    EXPECT_EQ(Placed(0) + Placed(2), 0);
    const ChannelState& c = State(1);
    EXPECT_LT(c.headPos, c.freeEndPos);
    EXPECT_NEAR(c.bottomPos - c.headPos, 2 * 3.0 / 4200 * 1e5, 6);  // the round trip of 3 m
    // Lengths, ribbon and panel follow as for markers placed by hand.
    EXPECT_EQ(Box(ID_EDIT_EXPOSED_LENGTH), FormatLength(c.exposedLength));
    EXPECT_EQ(Box(ID_EDIT_ANCHOR_LENGTH), FormatLength(c.anchorLength));
    EXPECT_NEAR(c.totalLength, 3.0, 0.1);
    EXPECT_EQ(frame->EvalPanel()->PercentEdit()->text(), QString::number(c.compactnessPct));
    EXPECT_TRUE(Status().startsWith(QStringLiteral("自动判读：信号2 置信度 ")))
        << Status().toStdString();
    EXPECT_FALSE(Status().contains(QStringLiteral("信号1")));
    const AnalysisSnapshot afterOne = S().Snapshot();

    QTest::keyClick(View(1), Qt::Key_A, Qt::ShiftModifier);
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(Placed(ch), 3) << ch;
    for (const char* name : {"信号1 置信度", "信号2 置信度", "信号3 置信度"})
        EXPECT_TRUE(Status().contains(QString::fromUtf8(name))) << name;
    // The bolt diagram shows the grouted length under the trace.
    const QImage img = Rendered(0);
    const int mid = (S().Scale(0).X(State(0).freeEndPos) + S().Scale(0).X(State(0).bottomPos)) / 2;
    EXPECT_EQ(img.pixelColor(mid, img.height() - (11 * img.height()) / 80), QColor(202, 202, 202));

    // One Ctrl+Z takes back all three channels of the last pick.
    QTest::keyClick(View(1), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Placed(0) + Placed(2), 0);
    EXPECT_TRUE(S().Snapshot().SameAnalysis(afterOne));
    EXPECT_EQ(Box(ID_EDIT_ANCHOR_LENGTH), FormatLength(c.anchorLength));
    frame->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(Placed(1), 0);
    EXPECT_FALSE(frame->History()->Stack()->canUndo());

    // Only in the time domain.
    frame->OnCommand(ID_VIEW_SPECTRUM);
    EXPECT_FALSE(Button(ID_AUTO_PICK_ALL)->isEnabled());
    QTest::keyClick(View(1), Qt::Key_A);
    EXPECT_EQ(Placed(1), 0);
}

TEST_F(AutoAnalysis, AFileWithoutAnEchoGetsNothingAndSaysSo) {
    boltsim::Bolt b = Sound();  // nothing reflects beyond the free end
    b.toeImpedance = b.groutImpedance;
    b.groutScatter = 0.0;
    Open(Bolt(QStringLiteral("endless.mg"), b));
    QTest::keyClick(View(0), Qt::Key_A);
    EXPECT_EQ(Placed(0), 0);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("自动判读：信号1 "))) << Status().toStdString();
    EXPECT_TRUE(Status().endsWith(QStringLiteral("未定位"))) << Status().toStdString();
    EXPECT_FALSE(frame->History()->Stack()->canUndo());
    EXPECT_TRUE(prompter.messages.empty());
}

// A marker the picker was unsure of is dashed until the analyst drags it;
// while dragged it follows the pointer, and the drop is one undoable step.
TEST_F(AutoAnalysis, DraggingAnUnsureMarkerMakesItTheAnalysts) {
    Open(Bolt(QStringLiteral("b.mg"), Sound()));
    QTest::mouseClick(View(2), Qt::LeftButton, {}, QPoint(600, 40));
    QTest::keyClick(View(2), Qt::Key_A);
    ASSERT_EQ(Placed(2), 3);
    State(2).unsure =
        kUnsureHead | kUnsureFreeEnd | kUnsureBottom;  // as a pick below 0.8 leaves it
    const int32_t bottom = State(2).bottomPos;
    const int x = S().Scale(2).X(bottom);
    const int top = View(2)->height() / 4;
    EXPECT_GT(BackgroundIn(Rendered(2), x, 0, top), 0);  // dashed

    QTest::mousePress(View(2), Qt::LeftButton, {}, QPoint(x + 1, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(x + 12, 40),
                     View(2)->mapToGlobal(QPointF(x + 12, 40)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(View(2), &move);
    EXPECT_EQ(BackgroundIn(Rendered(2), x + 12, 0, top), 0);  // the line follows, solid
    EXPECT_EQ(State(2).bottomPos, bottom);                    // nothing placed yet
    QTest::mouseRelease(View(2), Qt::LeftButton, {}, QPoint(x + 12, 40));
    EXPECT_EQ(State(2).bottomPos, bottom + 12);
    EXPECT_EQ(State(2).unsure, kUnsureHead | kUnsureFreeEnd);
    EXPECT_EQ(BackgroundIn(Rendered(2), x + 12, 0, top), 0);
    EXPECT_EQ(Box(ID_EDIT_ANCHOR_LENGTH), FormatLength(State(2).anchorLength));
    EXPECT_EQ(frame->History()->Stack()->undoText(), QStringLiteral("底部"));

    // A click on a marker line still places the cursor there.
    const int headX = S().Scale(2).X(State(2).headPos);
    QTest::mouseClick(View(2), Qt::LeftButton, {}, QPoint(headX + 1, 40));
    EXPECT_EQ(State(2).cursorPos, State(2).headPos + 1);
    EXPECT_EQ(State(2).unsure, kUnsureHead | kUnsureFreeEnd);

    frame->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(State(2).bottomPos, bottom);
    EXPECT_EQ(State(2).unsure, kUnsureHead | kUnsureFreeEnd | kUnsureBottom);
}

TEST_F(AutoAnalysis, ExponentialGainChangesOnlyWhatIsDrawnAndIsRemembered) {
    EXPECT_EQ(frame->Frame().expGain, 0);  // off by default
    QCheckBox* box = frame->Ribbon()->Check(ID_EXP_GAIN);
    QDoubleSpinBox* spin = frame->Ribbon()->Spin(ID_EXP_GAIN_FACTOR);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FLOAT_EQ(static_cast<float>(spin->value()), kExpGainDefaultPerMs);
    Open(Bolt(QStringLiteral("b.mg"), Sound()));
    QTest::keyClick(View(0), Qt::Key_A);
    ASSERT_EQ(Placed(0), 3);
    const AnalysisSnapshot analysis = S().Snapshot();
    const int steps = frame->History()->Stack()->count();
    const QString plainSave = dir.filePath(QStringLiteral("plain.mg"));
    ASSERT_EQ(S().SaveAs(plainSave), SaveStatus::Ok);
    const QImage plain = Rendered(0);

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_EQ(frame->Frame().expGain, 1);
    spin->setValue(2.5);
    EXPECT_EQ(frame->Frame().expGainPerMs, 2.5f);
    QTest::keyClick(View(0), Qt::Key_Plus);
    QTest::keyClick(View(0), Qt::Key_Plus);
    QTest::keyClick(View(0), Qt::Key_Minus);
    EXPECT_FLOAT_EQ(frame->Frame().expGainPerMs, 2.6f);
    EXPECT_DOUBLE_EQ(spin->value(), 2.6);
    const QImage gained = Rendered(0);

    // The trace is the same up to the head and different after it; the
    // analysis, and what saving writes, are untouched.
    const int head = S().Scale(0).X(State(0).headPos);
    const int bottom = S().Scale(0).X(State(0).bottomPos);
    EXPECT_EQ(plain.copy(0, 40, head - 2, plain.height() - 80),
              gained.copy(0, 40, head - 2, gained.height() - 80));
    EXPECT_NE(plain.copy(bottom - 20, 40, 60, plain.height() - 80),
              gained.copy(bottom - 20, 40, 60, gained.height() - 80));
    EXPECT_TRUE(S().Snapshot().SameAnalysis(analysis));
    EXPECT_EQ(frame->History()->Stack()->count(), steps);
    const QString gainedSave = dir.filePath(QStringLiteral("gained.mg"));
    ASSERT_EQ(S().SaveAs(gainedSave), SaveStatus::Ok);
    QFile a(plainSave), b(gainedSave);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // The next start shows it as it was left.
    frame->close();
    app.reset();
    app = std::make_unique<AnkoraApp>(prompter, dir.filePath(QStringLiteral("settings.ini")),
                                      dir.path());
    ASSERT_TRUE(app->InitInstance({}, false));
    frame = app->Frame();
    EXPECT_EQ(frame->Frame().expGain, 1);
    EXPECT_FLOAT_EQ(frame->Frame().expGainPerMs, 2.6f);
    EXPECT_TRUE(frame->Ribbon()->Check(ID_EXP_GAIN)->isChecked());
    EXPECT_DOUBLE_EQ(frame->Ribbon()->Spin(ID_EXP_GAIN_FACTOR)->value(), 2.6);
    QTest::keyClick(View(0), Qt::Key_G);
    EXPECT_EQ(frame->Frame().expGain, 0);
}

// The report's figure takes 指数放大 when 打印设置 asks for it and the views show it.
TEST_F(AutoAnalysis, TheReportTakesTheGainWhenAskedAndShown) {
    Open(Bolt(QStringLiteral("b.mg"), Sound()));
    prompter.dialogAnswers.push_back([](QDialog& d) {
        auto& dialog = static_cast<ReportSettingsDialog&>(d);
        QCheckBox* box = dialog.Check(ReportSettingsDialog::kExpGainId);
        EXPECT_EQ(box->text(), QStringLiteral("报告中使用指数放大"));
        EXPECT_FALSE(box->isChecked());  // off unless asked for
        box->setChecked(true);
        dialog.OnOK();
        return dialog.result();
    });
    frame->OnCommand(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(frame->Report().expGain, 1);
    EXPECT_EQ(frame->MakeReportJob().settings.expGainPerMs, 0.0f);  // the views show none
    frame->OnCommand(ID_EXP_GAIN);
    EXPECT_EQ(frame->MakeReportJob().settings.expGainPerMs, frame->Frame().expGainPerMs);
    const ReportBook book = BuildReportBook(frame->MakeReportJob());
    ASSERT_EQ(book.tests.size(), 1u);
    EXPECT_EQ(book.tests[0].figure.expGainPerMs, frame->Frame().expGainPerMs);
}

TEST_F(AutoAnalysis, ChannelMeanReplacesTheSelectedChannelsTrace) {
    Open(Bolt(QStringLiteral("silent3.mg"), Sound(), true));
    const QImage own0 = Rendered(0), own1 = Rendered(1);
    QTest::keyClick(View(0), Qt::Key_P);
    EXPECT_TRUE(Button(ID_CHANNEL_AVERAGE)->isChecked());
    const QImage mean0 = Rendered(0);
    EXPECT_NE(mean0, own0);
    EXPECT_EQ(Rendered(1), own1);  // the other views as they were
    // The note says which channels are in it.
    EXPECT_EQ(ChannelMeanLabel(S().Mean()),
              QStringLiteral("通道平均：信号1、2，按桩顶对齐；信号3 未找到桩顶，未计入"));
    bool note = false;
    for (int y = 30; y < 80 && !note; ++y) {
        for (int x = mean0.width() / 2; x < mean0.width() && !note; ++x) {
            const QColor c = mean0.pixelColor(x, y);  // dark blue text, smoothed
            note = c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
        }
    }
    EXPECT_TRUE(note);
    // The mean follows the selection, and nothing of it is analysis.
    QTest::mouseClick(View(1), Qt::LeftButton, {}, QPoint(700, 40));
    EXPECT_EQ(S().Mean().reference, 1);
    const QImage mean1 = Rendered(1);
    frame->OnCommand(ID_CHANNEL_AVERAGE);
    EXPECT_FALSE(Button(ID_CHANNEL_AVERAGE)->isChecked());
    EXPECT_NE(Rendered(1), mean1);
    EXPECT_FALSE(frame->Unsaved());
}

}  // namespace
}  // namespace ankora::test
