// A test file holding values no test can hold: the window shows no value,
// never "nan", "inf" or the raw number.
#include <QLineEdit>
#include <QRadioButton>
#include <limits>

#include "analysis/PlotGeometry.h"
#include "app/RibbonBar.h"
#include "common/AppFixture.h"
#include "eval/EvaluationPanel.h"
#include "mgsynth/MgBuilder.h"
#include "record/MgLayout.h"

namespace ankora::test {
namespace {

using StoredValues = AppFixture;

TEST_F(StoredValues, NonsenseInTheFileShowsAsNoValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    synth::MgBuilder b;
    b.I32(mg::kAnalysisSaved, 1);
    b.I32(mg::HeadPos(0), 40).I32(mg::FreeEndPos(0), 60).I32(mg::BottomPos(0), 300);
    b.F32(mg::ExposedLength(0), 1.2e28f).F32(mg::TotalLength(0), inf);
    b.F32(mg::PanelAnchorLength(0), nan);
    b.I32(mg::CompactnessPct(0), std::numeric_limits<int32_t>::min());
    b.I32(mg::kBodySpeed, std::numeric_limits<int32_t>::min()).I32(mg::kSystemSpeed, 900000000);
    OpenWithDialog(Write(QStringLiteral("nonsense.mg"), b.Bytes()));
    ASSERT_TRUE(prompter.messages.empty()) << prompter.LastMessage().toStdString();

    RibbonBar* r = frame->Ribbon();
    for (const int id :
         {ID_EDIT_BODY_SPEED, ID_EDIT_SYSTEM_SPEED, ID_EDIT_EXPOSED_LENGTH, ID_EDIT_ANCHOR_LENGTH})
        EXPECT_EQ(r->Edit(id)->text(), QString()) << id;

    // The stored result, shown by the combined method on a click.
    QRadioButton* combined = frame->EvalPanel()->MethodButton(2);
    QTest::mouseClick(combined, Qt::LeftButton, {}, QPoint(6, combined->height() / 2));
    QTest::mouseClick(View(0), Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_EQ(frame->EvalPanel()->PercentEdit()->text(), QString());
    EXPECT_EQ(frame->EvalPanel()->AnchorEdit()->text(), QStringLiteral("—"));

    const ChannelState& c = State(0);
    const QString readout = ReadoutText(c.totalLength, c.exposedLength, c.anchorLength,
                                        c.cursorDistance, c.cursorPos, c.headPos, 10);
    EXPECT_TRUE(readout.startsWith(QStringLiteral("L=—  Lo=—  Lr=—"))) << readout.toStdString();
}

}  // namespace
}  // namespace ankora::test
