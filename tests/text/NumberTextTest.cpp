#include <gtest/gtest.h>

#include <QString>
#include <clocale>
#include <string>

#include "text/NumberText.h"

namespace ankora {
namespace {

struct DoubleCase {
    const char16_t* text;
    double value;
};

const DoubleCase kDoubles[] = {
    {u"0.500", 0.5}, {u"2.5", 2.5},      {u"  -3.25m", -3.25}, {u"+4", 4.0},    {u"1e3", 1000.0},
    {u"1e", 1.0},    {u"1.5e-1x", 0.15}, {u".5", 0.5},         {u"5.", 5.0},    {u"abc", 0.0},
    {u"", 0.0},      {u"-", 0.0},        {u".", 0.0},          {u"1e999", 0.0}, {u"0,5", 0.0},
    {u"12,5", 12.0}, {u"\t7.25", 7.25},  {u"inf", 0.0},        {u"nan", 0.0},   {u"0x10", 0.0},
};

void ExpectDoubles() {
    for (const DoubleCase& c : kDoubles) {
        EXPECT_DOUBLE_EQ(LeadingDouble(QStringView(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(LeadingDouble, ReadsTheLeadingNumberWithAPoint) { ExpectDoubles(); }

// The boxes are written with a point by the program itself; a desktop whose
// locale writes decimals with a comma must not change how they read back.
TEST(LeadingDouble, IgnoresACommaDecimalLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    ExpectDoubles();
    std::setlocale(LC_ALL, before.c_str());
}

TEST(LeadingInt, StopsAtTheFirstNonDigitAndSaturates) {
    EXPECT_EQ(LeadingInt(u"  42abc"), 42);
    EXPECT_EQ(LeadingInt(u"-7"), -7);
    EXPECT_EQ(LeadingInt(u"x12"), 0);
    EXPECT_EQ(LeadingInt(u" 99999999999"), INT32_MAX);
    EXPECT_EQ(LeadingInt(u"-99999999999"), INT32_MIN);
}

TEST(ParseWhole, RefusesAnythingBesideTheNumber) {
    double d = 0.0;
    EXPECT_TRUE(ParseWholeDouble(u" 2.50 ", d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_FALSE(ParseWholeDouble(u"2.5m", d));
    EXPECT_FALSE(ParseWholeDouble(u"", d));
    int32_t i = 0;
    EXPECT_TRUE(ParseWholeInt(u"-1", i));
    EXPECT_EQ(i, -1);
    EXPECT_FALSE(ParseWholeInt(u"1.0", i));
    EXPECT_FALSE(ParseWholeInt(u"99999999999", i));
    EXPECT_FALSE(ParseWholeInt(u"-", i));
}

}  // namespace
}  // namespace ankora
