#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "CliFixture.h"
#include "cli/Commands.h"
#include "dsp/Compactness.h"
#include "dsp/Filter.h"
#include "mgsynth/SynthTest.h"
#include "record/TestFile.h"

namespace ankora {
namespace {

using CliTest = CliFixture;

TEST_F(CliTest, InfoPrintsOneObjectPerFileAndGoesOnAfterAnUnreadableOne) {
    synth::SynthOptions o;
    o.sampleCount = 1024;
    o.withAnalysis = true;
    o.analysisChannel = 2;
    o.withInfoBlock = true;
    o.projectName = QStringLiteral("隧道");
    const QString good = Synth(QStringLiteral("a.mg"), o);
    const QString empty = Write(QStringLiteral("empty.mg"), QByteArray());

    EXPECT_EQ(Run({QStringLiteral("info"), empty, good}), cli::kUnreadable);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0][QStringLiteral("path")].toString(), empty);
    EXPECT_FALSE(lines[0][QStringLiteral("error")].toString().isEmpty());
    EXPECT_FALSE(io.err.isEmpty());

    const QJsonObject& j = lines[1];
    EXPECT_EQ(j[QStringLiteral("sampleCount")].toInt(), 1024);
    EXPECT_EQ(j[QStringLiteral("currentChannel")].toInt(), 2);
    EXPECT_EQ(j[QStringLiteral("analysisSaved")].toInt(), 1);
    EXPECT_EQ(j[QStringLiteral("filterHz")].toArray().size(), 3);
    EXPECT_EQ(j[QStringLiteral("defectStart")].toArray()[2].toArray().size(), 3);
    EXPECT_EQ(j[QStringLiteral("projectName")].toString(), QStringLiteral("隧道"));
    EXPECT_EQ(j[QStringLiteral("testDateText")].toString(), QStringLiteral("2026-11-20"));
    EXPECT_EQ(j[QStringLiteral("info")].toArray().size(), 10);
    EXPECT_EQ(j[QStringLiteral("info")].toArray()[1].toString(), QStringLiteral("青石岭隧道工程"));
    EXPECT_EQ(j[QStringLiteral("infoValid")].toInt(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(j[QStringLiteral("instrBoltLength")].toDouble()), 3.0f);
    EXPECT_FALSE(j.contains(QStringLiteral("rawSamples")));
}

TEST_F(CliTest, InfoWithSamplesGivesRawAndConditionedChannels) {
    synth::SynthOptions o;
    o.sampleCount = 512;
    o.withAnalysis = true;  // filter 3000 Hz on every channel
    const QString path = Synth(QStringLiteral("s.mg"), o);
    ASSERT_EQ(Run({QStringLiteral("info"), QStringLiteral("--samples"), path}), cli::kOk);
    const QJsonObject j = Lines().at(0);
    const QJsonArray raw = j[QStringLiteral("rawSamples")].toArray();
    const QJsonArray filtered = j[QStringLiteral("filteredSamples")].toArray();
    ASSERT_EQ(raw.size(), 3);
    ASSERT_EQ(raw[1].toArray().size(), 2048);

    TestFile f;
    ASSERT_TRUE(f.Read(path));
    std::vector<int16_t> expected(2048, 0);
    LowPassFilter(f.data.rawSamples[1].data(), expected.data(), 3000, 512, 10);
    for (int k = 0; k < 2048; ++k) {
        ASSERT_EQ(raw[1].toArray()[k].toInt(), f.data.rawSamples[1][static_cast<size_t>(k)]);
        ASSERT_EQ(filtered[1].toArray()[k].toInt(), expected[static_cast<size_t>(k)]) << k;
    }
}

TEST_F(CliTest, SpectrumAndEvaluateUseTheConditionedChannel) {
    synth::SynthOptions o;
    o.sampleCount = 1500;
    o.withAnalysis = true;
    o.analysisChannel = 1;
    const QString path = Synth(QStringLiteral("e.mg"), o);

    ASSERT_EQ(
        Run({QStringLiteral("spectrum"), path, QStringLiteral("--channel"), QStringLiteral("2")}),
        cli::kOk);
    QJsonObject s = Lines().at(0);
    EXPECT_EQ(s[QStringLiteral("N")].toInt(), 1024);
    EXPECT_EQ(s[QStringLiteral("display")].toArray().size(), 1500);
    EXPECT_EQ(s[QStringLiteral("phase")].toArray().size(), 1024);
    EXPECT_FLOAT_EQ(static_cast<float>(s[QStringLiteral("resolutionHz")].toDouble()), 97.65625f);

    ASSERT_EQ(Run({QStringLiteral("evaluate"), path}), cli::kOk);
    const QJsonObject e = Lines().at(0);
    EXPECT_EQ(e[QStringLiteral("channel")].toInt(), 1);
    TestFile f;
    ASSERT_TRUE(f.Read(path));
    std::vector<int16_t> cond(2048, 0);
    ConditionSamples(f.data.rawSamples[1].data(), cond.data(), f.data.Channel(1).filterHz, 1500,
                     10);
    EXPECT_EQ(e[QStringLiteral("window")].toInt(),
              CalcCompactnessByWindow(f.data.rawSamples[1].data(), 1500, 10,
                                      f.data.Channel(1).bottomPos, f.data.Channel(1).freeEndPos));
    EXPECT_EQ(e[QStringLiteral("segments")].toInt(),
              CalcCompactnessBySegments(cond.data(), 1500, 10, f.data.Channel(1).incidentEnd,
                                        f.data.Channel(1).reflectedEnd));
}

TEST_F(CliTest, SpectrumAndEvaluateTakeManyFilesAndGoOnPastAnUnreadableOne) {
    synth::SynthOptions o;
    o.withAnalysis = true;
    const QString a = Synth(QStringLiteral("a.mg"), o);
    const QString b = Synth(QStringLiteral("b.mg"), o);
    const QString missing = dir.filePath(QStringLiteral("missing.mg"));
    for (const char* command : {"spectrum", "evaluate"}) {
        EXPECT_EQ(Run({QString::fromLatin1(command), a, missing, b}), cli::kUnreadable);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 3) << command;
        EXPECT_EQ(lines[0][QStringLiteral("path")].toString(), a);
        EXPECT_TRUE(lines[1].contains(QStringLiteral("error")));
        EXPECT_EQ(lines[2][QStringLiteral("path")].toString(), b);
        EXPECT_EQ(lines[2][QStringLiteral("channel")].toInt(), 0);
    }
}

TEST_F(CliTest, WrongUsageExitsWithOne) {
    const QStringList bad[] = {
        {},
        {QStringLiteral("nonsense")},
        {QStringLiteral("info")},
        {QStringLiteral("spectrum")},
        {QStringLiteral("spectrum"), QStringLiteral("x.mg"), QStringLiteral("--channel"),
         QStringLiteral("3")},
        {QStringLiteral("evaluate"), QStringLiteral("x.mg"), QStringLiteral("--channel")}};
    for (const QStringList& args : bad) {
        EXPECT_EQ(Run(args), cli::kUsage) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(io.out.isEmpty());
    }
}

}  // namespace
}  // namespace ankora
