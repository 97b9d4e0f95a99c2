#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "eval/EvaluationPanel.h"
#include "session/Session.h"

namespace ankora {
namespace {

TEST(EvaluationPanel, StartsWithTheReflectedEnergyMethodAndDisabledResults) {
    Session session;
    EvaluationPanel panel(nullptr, session);
    EXPECT_TRUE(panel.MethodButton(0)->isChecked());
    EXPECT_EQ(panel.Method(), 0);
    EXPECT_FALSE(panel.PercentEdit()->isEnabled());
    EXPECT_FALSE(panel.GradeList()->isEnabled());
    EXPECT_FALSE(panel.QualityList()->isEnabled());
    EXPECT_TRUE(panel.AnchorEdit()->isReadOnly());
    EXPECT_EQ(panel.GradeList()->count(), 4);
    EXPECT_EQ(panel.QualityList()->itemText(3), QStringLiteral("IV"));
}

TEST(EvaluationPanel, HandEditedResultsAreStoredForTheSelectedChannel) {
    Session session;
    session.Press(1);
    EvaluationPanel panel(nullptr, session);
    panel.show();
    panel.MethodButton(2)->click();
    EXPECT_EQ(session.Method(), 2);
    EXPECT_TRUE(panel.PercentEdit()->isEnabled());
    panel.PercentEdit()->setText(QStringLiteral("83"));
    panel.OnPercentKillFocus();
    panel.GradeList()->setCurrentIndex(1);
    panel.QualityList()->setCurrentIndex(2);
    EXPECT_EQ(session.Channel(1).compactnessPct, 83);
    EXPECT_EQ(session.Channel(1).compactnessGrade, 1);
    EXPECT_EQ(session.Channel(1).qualityGrade, 2);
    EXPECT_EQ(session.Channel(0).compactnessPct, -1);

    panel.MethodButton(0)->click();
    EXPECT_EQ(session.Method(), 0);
    EXPECT_FALSE(panel.PercentEdit()->isEnabled());
}

}  // namespace
}  // namespace ankora
