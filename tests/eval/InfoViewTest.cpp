#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "eval/InfoView.h"
#include "record/FileData.h"

namespace ankora {
namespace {

TEST(InfoView, StartsWithTheReflectedEnergyMethodAndDisabledResults) {
    CInfoView panel(nullptr, [] { return 0; });
    EXPECT_TRUE(panel.MethodButton(0)->isChecked());
    EXPECT_EQ(panel.Method(), 0);
    EXPECT_FALSE(panel.PercentEdit()->isEnabled());
    EXPECT_FALSE(panel.GradeList()->isEnabled());
    EXPECT_FALSE(panel.QualityList()->isEnabled());
    EXPECT_TRUE(panel.AnchorEdit()->isReadOnly());
    EXPECT_EQ(panel.GradeList()->count(), 4);
    EXPECT_EQ(panel.QualityList()->itemText(3), QStringLiteral("IV"));
}

TEST(InfoView, HandEditedResultsAreStoredForTheCurrentChannel) {
    int current = 1;
    CInfoView panel(nullptr, [&] { return current; });
    panel.show();
    panel.MethodButton(2)->click();
    EXPECT_TRUE(panel.PercentEdit()->isEnabled());
    panel.PercentEdit()->setText(QStringLiteral("83"));
    panel.OnPercentKillFocus();
    panel.GradeList()->setCurrentIndex(1);
    panel.QualityList()->setCurrentIndex(2);
    EXPECT_EQ(panel.Model().compactnessPct[1], 83);
    EXPECT_EQ(panel.Model().compactnessGrade[1], 1);
    EXPECT_EQ(panel.Model().qualityGrade[1], 2);
    EXPECT_EQ(panel.Model().compactnessPct[0], -1);

    panel.ClearResult();
    EXPECT_EQ(panel.GradeList()->currentIndex(), -1);
    panel.ShowStoredResult(1, 3.5f);  // they come back unchanged at the next refresh
    EXPECT_EQ(panel.PercentEdit()->text(), QStringLiteral("83"));
    EXPECT_EQ(panel.QualityList()->currentText(), QStringLiteral("III"));
    EXPECT_EQ(panel.AnchorEdit()->text(), QStringLiteral("3.500"));

    panel.MethodButton(0)->click();
    EXPECT_FALSE(panel.PercentEdit()->isEnabled());

    // Opening a file changes the stored values, not what the controls show.
    CFileData rec;
    rec.compactnessPct = {91, 92, 93};
    rec.totalLength = {3.0f, 3.0f, 3.0f};
    rec.exposedLength = {0.5f, 0.5f, 0.5f};
    panel.LoadFromRecord(rec);
    EXPECT_EQ(panel.Model().compactnessPct[2], 93);
    EXPECT_EQ(panel.Model().anchorLength[2], 2.5f);
    EXPECT_EQ(panel.PercentEdit()->text(), QStringLiteral("83"));
}

TEST(InfoView, ShowResultGradesWithTheLengthCriterion) {
    CInfoView panel(nullptr, [] { return 0; });
    panel.ShowResult(95, 0, 9.4f, 3.0f, 10.0f);
    EXPECT_EQ(panel.GradeList()->currentText(), QStringLiteral("A"));
    EXPECT_EQ(panel.QualityList()->currentText(), QStringLiteral("IV"));
    EXPECT_EQ(panel.Model().compactnessGrade[0], 3);
    EXPECT_EQ(panel.PercentEdit()->text(), QStringLiteral("95"));
}

}  // namespace
}  // namespace ankora
