#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include "app/RibbonBar.h"
#include "common/AppFixture.h"
#include "dialogs/AmplitudeDialog.h"
#include "dialogs/FilterDialog.h"
#include "dsp/Compactness.h"
#include "dsp/Filter.h"
#include "eval/EvaluationPanel.h"

namespace ankora::test {
namespace {

// A 2048-sample test of a 3.0 m bolt (0.2 m exposed, 5000/4000 m/s): its head
// echo starts at sample 40, the free end lies 8 samples later, the bottom 140
// after that. The views are narrower than 2048 pixels, so one pixel is one sample.
class Analysis : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        synth::SynthOptions o;
        path = Synth(QStringLiteral("t.mg"), o);
        ASSERT_TRUE(frame->OpenDocument(path));
        Settle();
        ASSERT_LT(View(0)->width(), 2048);
    }
    void Click(int ch, int x, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(View(ch), button, {}, QPoint(x, 40));
    }
    void Menu(int ch, int x, int command) {
        prompter.menuChoices.push_back(command);
        QTest::mousePress(View(ch), Qt::RightButton, {}, QPoint(x, 40));
        QTest::mouseRelease(View(ch), Qt::RightButton, {}, QPoint(x, 40));
    }
    void Drag(int ch, int from, int to) {
        QTest::mousePress(View(ch), Qt::LeftButton, {}, QPoint(from, 40));
        QMouseEvent move(QEvent::MouseMove, QPointF(to, 40), View(ch)->mapToGlobal(QPointF(to, 40)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View(ch), &move);
    }
    QLineEdit* Box(int id) const { return frame->Ribbon()->Edit(id); }
    QString path;
};

TEST_F(Analysis, ClickSelectsPublishesAndDragsTheCursor) {
    Click(1, 100);
    EXPECT_EQ(S().SelectedChannel(), 1);
    EXPECT_EQ(Rendered(1).pixelColor(3, 3), QColor(204, 255, 255));
    EXPECT_EQ(Rendered(0).pixelColor(3, 3), QColor(255, 255, 255));
    EXPECT_EQ(Box(ID_EDIT_EXPOSED_LENGTH)->text(), QStringLiteral("0.200"));
    EXPECT_EQ(Box(ID_EDIT_ANCHOR_LENGTH)->text(), QStringLiteral("2.800"));
    EXPECT_EQ(State(1).cursorPos, 100);

    Drag(1, 100, 160);
    EXPECT_EQ(State(1).cursorPos, 160);
    EXPECT_EQ(State(1).cursorSet, 1);
    // The cursor is drawn (not-XOR over white shows black) only on the selected view.
    const QImage img = Rendered(1);
    EXPECT_EQ(img.pixelColor(160, img.height() - 30),
              QColor(255 - 204, 0, 0));  // black not-XOR the selected background
}

TEST_F(Analysis, HeadFromTheMenuPlacesFreeEndAndBottom) {
    Click(0, 40);
    Menu(0, 40, ID_MARK_HEAD);
    ASSERT_EQ(prompter.menus.size(), 1u);
    const auto& menu = prompter.menus[0];
    EXPECT_EQ(menu.texts,
              (QStringList{"端      部", "自 由 端", "底      部", "缺陷起点", "缺陷终点", "-",
                           "入射能量段", "反射能量段", "清除能量段", "-", "波      速",
                           "幅      值", "清除定位    Space", "数字滤波    b"}));
    EXPECT_FALSE(menu.enabled[6]);   // segments need the combined method
    EXPECT_FALSE(menu.enabled[10]);  // 波速 is always grey
    EXPECT_TRUE(menu.enabled[0]);

    const ChannelState& c = State(0);
    // 2.8 read as a float lies just below 2.8: 139.99.. samples, cut to 139.
    EXPECT_EQ(c.headPos, 40);
    EXPECT_EQ(c.freeEndPos, 48);
    EXPECT_EQ(c.bottomPos, 187);
    EXPECT_EQ(c.cursorSet, 0);
    EXPECT_FLOAT_EQ(c.totalLength, 2.98f);
    EXPECT_EQ(Box(ID_EDIT_ANCHOR_LENGTH)->text(), QStringLiteral("2.780"));
    // The reflected-energy method graded the channel.
    const int p =
        CalcCompactnessByWindow(S().Current().data.rawSamples[0].data(), 2048, 10, 187, 48);
    EXPECT_EQ(frame->EvalPanel()->PercentEdit()->text(), QString::number(p));
    EXPECT_EQ(S().Channel(0).compactnessPct, p);

    // Refusals come as warnings titled 错误 and move nothing.
    Click(0, 30);
    Menu(0, 30, ID_MARK_BOTTOM);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().text, QStringLiteral("定义的桩底位置不得小于桩顶和外露！"));
    EXPECT_EQ(prompter.messages.back().caption, QStringLiteral("错误"));
    EXPECT_EQ(c.bottomPos, 187);
    Click(0, 300);
    Menu(0, 300, ID_MARK_FREE_END);
    EXPECT_EQ(prompter.messages.back().text,
              QStringLiteral("定义的外露位置不在桩顶和桩底范围之内！"));
}

TEST_F(Analysis, FixedLengthTypedValuesApplyAtTheFirstClickOutside) {
    Click(0, 40);
    Menu(0, 40, ID_MARK_HEAD);
    QCheckBox* box = frame->Ribbon()->Check(ID_CHECK_FIXED_LENGTH);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));  // on the indicator
    EXPECT_EQ(frame->Frame().ribbon.fixedLength, 1);
    EXPECT_FALSE(frame->Ribbon()->Check(ID_CHECK_FIXED_SPEED)->isChecked());
    EXPECT_FALSE(Box(ID_EDIT_BODY_SPEED)->isEnabled());
    ASSERT_TRUE(Box(ID_EDIT_EXPOSED_LENGTH)->isEnabled());

    QTest::mouseClick(Box(ID_EDIT_EXPOSED_LENGTH), Qt::LeftButton);
    Box(ID_EDIT_ANCHOR_LENGTH)->setText(QStringLiteral("3.0"));
    Box(ID_EDIT_EXPOSED_LENGTH)->setText(QStringLiteral("0.25"));
    EXPECT_EQ(State(0).bodySpeed, 5000);  // typing alone applies nothing
    Click(2, 500);  // outside: applied to the view selected when the click arrives
    EXPECT_EQ(State(0).bodySpeed, 6250);    // 0.25 m over 8 samples of 10 us
    EXPECT_EQ(State(0).systemSpeed, 4316);  // 3.0 m over 139 samples
    EXPECT_FLOAT_EQ(State(0).totalLength, 3.25f);
    // The click selected channel 3, which published its own speeds afterwards.
    EXPECT_EQ(S().SelectedChannel(), 2);
}

TEST_F(Analysis, CombinedMethodUsesTheSegmentEnds) {
    QRadioButton* combined = frame->EvalPanel()->MethodButton(2);
    QTest::mouseClick(combined, Qt::LeftButton, {}, QPoint(6, combined->height() / 2));
    EXPECT_EQ(frame->EvalPanel()->Method(), 2);
    EXPECT_TRUE(frame->EvalPanel()->PercentEdit()->isEnabled());
    Click(1, 70);
    Menu(1, 70, ID_SEGMENT_INCIDENT);
    EXPECT_TRUE(prompter.menus.back().enabled[6]);
    Click(1, 300);
    Menu(1, 300, ID_SEGMENT_REFLECTED);
    EXPECT_EQ(State(1).incidentEnd, 70);
    EXPECT_EQ(State(1).reflectedEnd, 300);
    const int p = CalcCompactnessBySegments(State(1).timeBuffer.data(), 2048, 10, 70, 300);
    EXPECT_EQ(frame->EvalPanel()->PercentEdit()->text(), QString::number(p));
    // Both lines are drawn, dotted, from the trace down to the bottom edge.
    const QImage img = Rendered(1);
    bool dotted = false;
    for (int y = img.height() - 12; y < img.height(); ++y)
        dotted |= img.pixelColor(70, y) != QColor(204, 255, 255);
    EXPECT_TRUE(dotted);

    Menu(1, 300, ID_SEGMENT_CLEAR);
    EXPECT_EQ(State(1).incidentEnd + State(1).reflectedEnd, 0);
    EXPECT_TRUE(
        frame->EvalPanel()->PercentEdit()->text().isEmpty());  // no segments, no markers: cleared
}

TEST_F(Analysis, FilterDialogFromTheKeyChangesOnlyItsChannelAndSpaceClears) {
    Click(1, 40);
    Menu(1, 40, ID_MARK_HEAD);
    prompter.dialogAnswers.push_back([](QDialog& d) {
        auto& dialog = static_cast<FilterDialog&>(d);
        EXPECT_EQ(dialog.edit()->text(), QStringLiteral("10000"));
        dialog.edit()->setText(QStringLiteral("2500"));
        dialog.OnOK();
        return dialog.result();
    });
    QTest::keyClick(View(1), Qt::Key_B);
    EXPECT_EQ(prompter.dialogTitles.back(), QStringLiteral("设置滤波"));
    EXPECT_EQ(State(1).filterHz, 2500);
    EXPECT_EQ(State(0).filterHz, 10000);
    std::array<int16_t, 2048> expected{};
    LowPassFilter(S().Current().data.rawSamples[1].data(), expected.data(), 2500, 2048, 10);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), State(1).timeBuffer.begin()));

    // An amplitude of 0 is refused: the view keeps its scale.
    prompter.dialogAnswers.push_back([](QDialog& d) {
        auto& dialog = static_cast<AmplitudeDialog&>(d);
        EXPECT_EQ(dialog.edit()->text(), QStringLiteral("1700"));
        dialog.edit()->setText(QString());
        dialog.OnOK();
        return dialog.result();
    });
    Menu(1, 40, ID_MARK_AMPLITUDE);
    EXPECT_EQ(State(1).maxAmplitude, 1700);

    QTest::keyClick(View(1), Qt::Key_Space);
    EXPECT_EQ(State(1).headSet + State(1).bottomSet + State(1).freeEndSet, 0);
    EXPECT_EQ(State(1).filterHz, 10000);
    EXPECT_TRUE(frame->EvalPanel()->PercentEdit()->text().isEmpty());
}

TEST_F(Analysis, KeysMoveTheCursorAndScaleTheTrace) {
    const int w = View(0)->width();
    Click(0, w - 3);
    QTest::keyClick(View(0), Qt::Key_Right);  // w - 1 would pass w - 2
    EXPECT_EQ(State(0).cursorX, w - 3);
    QTest::keyClick(View(0), Qt::Key_Left);
    EXPECT_EQ(State(0).cursorX, w - 5);
    EXPECT_EQ(State(0).cursorPos, w - 5);

    for (int i = 0; i < 2; ++i) QTest::keyClick(View(0), Qt::Key_Up);
    EXPECT_NEAR(State(0).ampFactor, 1.2f, 1e-6);
    for (int i = 0; i < 15; ++i) QTest::keyClick(View(0), Qt::Key_Down);
    EXPECT_GT(State(0).ampFactor, 0.0f);
    EXPECT_LT(State(0).ampFactor, 0.15f);

    QTest::keyClick(View(0), Qt::Key_M);
    EXPECT_EQ(State(0).integrateMode, 1);
    EXPECT_EQ(Rendered(0).pixelColor(30, 30), QColor(255, 0, 0));  // the integration mark

    frame->OnCommand(ID_VIEW_SPECTRUM);
    const size_t menus = prompter.menus.size();
    QTest::mouseClick(View(0), Qt::RightButton, {}, QPoint(50, 40));
    EXPECT_EQ(prompter.menus.size(), menus);  // no menu outside the time domain
}

TEST_F(Analysis, EachArrowKeyHasOnlyItsOwnLimit) {
    const int w = View(0)->width();
    const struct {
        bool compressed;  // zoom 0.5: cursorX runs up to twice the width
        int32_t start;
        Qt::Key key;
        int32_t expected;
    } cases[] = {
        {true, 2 * w - 10, Qt::Key_Left, 2 * w - 12},
        {true, 2 * w - 10, Qt::Key_Right, 2 * w - 10},
        {false, 3, Qt::Key_Left, 1},
        {false, 2, Qt::Key_Left, 2},
        {false, w - 4, Qt::Key_Right, w - 2},
        {false, w - 3, Qt::Key_Right, w - 3},
    };
    for (const auto& c : cases) {
        if (c.compressed != (State(0).zoom == 0.5f))
            frame->OnCommand(c.compressed ? ID_ZOOM_OUT : ID_ZOOM_IN);
        State(0).cursorX = c.start;
        QTest::keyClick(View(0), c.key);
        EXPECT_EQ(State(0).cursorX, c.expected) << c.start << " zoom " << State(0).zoom;
    }
}

TEST_F(Analysis, DoubleClickMaximisesTheView) {
    // A double click arrives after the press of its first click, which selected the view.
    QTest::mouseClick(View(2), Qt::LeftButton, {}, QPoint(50, 40));
    QTest::mouseDClick(View(2), Qt::LeftButton, {}, QPoint(50, 40));
    Settle();
    EXPECT_EQ(S().MaximisedChannel(), 2);
    EXPECT_TRUE(View(0)->isHidden());
    EXPECT_EQ(View(2)->geometry(), QRect(10, 10, Draw()->width() - 20, Draw()->height() - 20));
    QTest::mouseDClick(View(2), Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(S().MaximisedChannel(), -1);
    EXPECT_FALSE(View(0)->isHidden());
}

TEST_F(AppFixture, FiveHundredTwelveSampleRecordsUseEvenPixels) {
    synth::SynthOptions o;
    o.sampleCount = 512;
    ASSERT_TRUE(frame->OpenDocument(Synth(QStringLiteral("s.mg"), o)));
    Settle();
    ASSERT_GT(View(0)->width(), 512);
    QTest::mouseClick(View(0), Qt::LeftButton, {}, QPoint(101, 40));
    EXPECT_EQ(State(0).cursorX, 102);
    QTest::keyClick(View(0), Qt::Key_Right);
    EXPECT_EQ(State(0).cursorX, 106);
}

}  // namespace
}  // namespace ankora::test
