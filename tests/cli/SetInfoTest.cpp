#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "CliFixture.h"
#include "cli/Commands.h"
#include "mgsynth/SynthTest.h"
#include "record/MgLayout.h"
#include "record/TestFile.h"

namespace ankora {
namespace {

using SetInfoTest = CliFixture;

TEST_F(SetInfoTest, WritesEveryFieldAndKeepsHeaderAndSamples) {
    synth::SynthOptions o;
    o.withAnalysis = true;
    const QString a = Synth(QStringLiteral("a.mg"), o);
    const QByteArray before = Slurp(a);
    const QStringList texts = {"报告",     "北坡工程",   "边坡",       "K-12",     "左侧3号",
                               "第二标段", "2026-10-01", "2026-11-20", "施工一局", "检测中心"};
    const char* const names[] = {"--title",    "--works",   "--item",         "--number",
                                 "--position", "--section", "--install-date", "--test-date",
                                 "--builder",  "--tester"};
    QStringList args{QStringLiteral("set-info")};
    for (int i = 0; i < 10; ++i) args << QString::fromLatin1(names[i]) << texts[i];
    args << "--bolt-type"
         << "2"
         << "--rock-grade"
         << "4"
         << "--design-diameter"
         << "28"
         << "--design-length"
         << "3.5"
         << "--test-diameter"
         << "27.5" << a;
    ASSERT_EQ(Run(args), cli::kOk) << io.err.constData();
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_TRUE(Lines()[0][QStringLiteral("written")].toBool());

    ASSERT_EQ(Run({QStringLiteral("info"), a}), cli::kOk);
    const QJsonObject info = Lines().at(0);
    const QJsonArray written = info[QStringLiteral("info")].toArray();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(written[i].toString(), texts[i]) << i;
    EXPECT_EQ(info[QStringLiteral("infoValid")].toInt(), 1);
    EXPECT_EQ(info[QStringLiteral("boltType")].toInt(), 2);
    EXPECT_EQ(info[QStringLiteral("rockGrade")].toInt(), 4);
    EXPECT_EQ(info[QStringLiteral("designDiameterMm")].toDouble(), 28.0);
    EXPECT_EQ(info[QStringLiteral("designLength")].toDouble(), 3.5);
    EXPECT_EQ(info[QStringLiteral("testDiameterMm")].toDouble(), 27.5);
    const QByteArray after = Slurp(a);
    EXPECT_EQ(after.mid(4, mg::kCompleteFileSize - 4), before.mid(4, mg::kCompleteFileSize - 4));
}

TEST_F(SetInfoTest, OptionsNotGivenKeepWhatTheDialogWouldShow) {
    synth::SynthOptions o;
    o.projectName = QStringLiteral("青石岭");
    o.fileNumber = QStringLiteral("A07");
    o.totalLengthM = 4.5f;
    const QString plain = Synth(QStringLiteral("p.mg"), o);
    ASSERT_EQ(
        Run({QStringLiteral("set-info"), QStringLiteral("--works"), QStringLiteral("W"), plain}),
        cli::kOk);
    TestFile f;
    ASSERT_TRUE(f.Read(plain));
    EXPECT_EQ(f.info[0], QStringLiteral("单根锚杆检测结果表"));
    EXPECT_EQ(f.info[1], QStringLiteral("W"));
    EXPECT_EQ(f.info[2], QStringLiteral("青石岭"));
    EXPECT_EQ(f.info[3], QStringLiteral("A07"));
    EXPECT_EQ(f.data.boltType, -1);
    EXPECT_EQ(f.data.rockGrade, -1);
    EXPECT_EQ(f.data.designDiameterMm, 0.0f);
    EXPECT_FLOAT_EQ(f.designLength, f.data.instrBoltLength);
}

TEST_F(SetInfoTest, BatchKeepsEachFilesNumberAndGoesOnPastFailures) {
    synth::SynthOptions o;
    o.fileNumber = QStringLiteral("N1");
    const QString one = Synth(QStringLiteral("1.mg"), o);
    const QString missing = dir.filePath(QStringLiteral("missing.mg"));
    o.fileNumber = QStringLiteral("N2");
    const QString two = Synth(QStringLiteral("2.mg"), o);
    EXPECT_EQ(Run({QStringLiteral("set-info"), QStringLiteral("--batch"),
                   QStringLiteral("--number"), QStringLiteral("typed"), one, missing, two}),
              cli::kUnreadable);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("error")));
    TestFile f;
    ASSERT_TRUE(f.Read(two));
    EXPECT_EQ(f.info[3], QStringLiteral("N2"));
}

TEST_F(SetInfoTest, ANumberThatIsNotANumberWritesNothing) {
    const QString a = Synth(QStringLiteral("a.mg"), synth::SynthOptions{});
    const QByteArray before = Slurp(a);
    for (const QStringList& bad :
         {QStringList{"--design-length", "3m"}, QStringList{"--bolt-type", "6"},
          QStringList{"--rock-grade", "x"}, QStringList{"--title"},
          QStringList{"--colour", "red"}}) {
        EXPECT_EQ(Run(QStringList{QStringLiteral("set-info")} + bad + QStringList{a}), cli::kUsage)
            << bad.join(' ').toStdString();
        EXPECT_EQ(Slurp(a), before);
    }
}

}  // namespace
}  // namespace ankora
