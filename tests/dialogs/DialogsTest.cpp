#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <optional>
#include <string_view>

#include "common/FakePrompter.h"
#include "dialogs/AmplitudeDialog.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/Fonts.h"

namespace ankora::test {
namespace {

TEST(FilterDialog, ShowsTheViewsSettingAndStepsByFifty) {
    FakePrompter prompter;
    std::optional<int32_t> sent;
    FilterDialog dialog(nullptr, 10000, prompter, [&](int32_t v) { sent = v; });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置滤波"));
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("10000"));
    dialog.OnSpinDelta(-1);
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("9950"));
    dialog.OnSpinDelta(+1);
    dialog.OnSpinDelta(+1);
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("10050"));  // no upper limit
    QTest::keyClick(dialog.edit(), Qt::Key_Down);               // the arrow keys step too
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("10000"));

    dialog.edit()->setText(QStringLiteral("30"));
    dialog.OnSpinDelta(-1);
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("0"));
    dialog.OnOK();
    EXPECT_EQ(sent, 0);  // 0 switches the filter off
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(FilterDialog, AnEmptyFieldIsReportedAndTheLastValueReadIsSent) {
    FakePrompter prompter;
    std::optional<int32_t> sent;
    FilterDialog dialog(nullptr, 2500, prompter, [&](int32_t v) { sent = v; });
    dialog.OnSpinDelta(+1);  // reads 2500, shows 2550
    dialog.edit()->setText(QString());
    dialog.OnOK();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("请输入一个整数。"));
    EXPECT_EQ(sent, 2550);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QTest::keyClicks(dialog.edit(), QStringLiteral("x-"));  // digits only
    EXPECT_EQ(dialog.edit()->text(), QString());
}

TEST(AmplitudeDialog, SendsTheTypedValue) {
    std::optional<int32_t> sent;
    AmplitudeDialog dialog(nullptr, 1700, [&](int32_t v) { sent = v; });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置幅值"));
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("1700"));
    dialog.edit()->setText(QStringLiteral("800"));
    dialog.OnOK();
    EXPECT_EQ(sent, 800);
    AmplitudeDialog empty(nullptr, 1700, [&](int32_t v) { sent = v; });
    empty.edit()->clear();
    empty.OnOK();
    EXPECT_EQ(sent, 0);  // the view decides what 0 means
}

// The views' and reports' font is one of the listed CJK serifs wherever the
// program runs (SimSun on Windows, the installed serif on Linux) and holds the
// Chinese texts itself rather than through a look-alike fallback.
TEST(SongFont, IsAnInstalledChineseFont) {
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        GTEST_SKIP() << "the offscreen platform knows none of Windows' fonts";
#endif
    const QFont font = SongFont(12);
    EXPECT_TRUE(font.families().contains(QFontInfo(font).family()))
        << QFontInfo(font).family().toStdString();
    const QFontMetrics metrics(font);
    for (const char32_t c : std::u32string_view(U"锚杆检测报告密实度Ⅰ类"))
        EXPECT_TRUE(metrics.inFontUcs4(c)) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace ankora::test
