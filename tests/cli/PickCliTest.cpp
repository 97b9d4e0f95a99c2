#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "CliFixture.h"
#include "analysis/Grading.h"
#include "boltsim/GroutedBolt.h"
#include "cli/Commands.h"
#include "mgsynth/MgBuilder.h"
#include "record/TestFile.h"

namespace ankora {
namespace {

class PickCliTest : public CliFixture {
protected:
    QString Bolt(const QString& name, bool echo = true) {
        boltsim::Bolt b;  // 10 us sampling
        b.anchorM = 2.8;  // 3.0 m in all, designed 3.1 m
        b.designLengthM = 3.1;
        if (!echo) {
            b.toeImpedance = b.groutImpedance;
            b.groutScatter = 0.0;
        }
        return Write(name,
                     boltsim::MgFile(b, boltsim::Record(b, boltsim::CleanChannels(b), 30.0, 9)));
    }
    static QString Key(const char* k) { return QString::fromLatin1(k); }
};

TEST_F(PickCliTest, PickPrintsEachChannelAndGoesOnAfterAnUnreadableFile) {
    const QString bolt = Bolt(QStringLiteral("bolt.mg"));
    const QString silent = Write(QStringLiteral("silent.mg"), synth::MgBuilder().Bytes());
    const QString empty = Write(QStringLiteral("empty.mg"), QByteArray());
    ASSERT_EQ(Run({QStringLiteral("pick"), bolt, empty, silent}), cli::kUnreadable);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 7);  // three channels, the error line, three channels
    for (int i = 0; i < 3; ++i) {
        const QJsonObject& j = lines[i];
        EXPECT_EQ(j[Key("path")].toString(), bolt);
        EXPECT_EQ(j[Key("channel")].toInt(), i + 1);
        EXPECT_LT(j[Key("head")].toInt(), j[Key("freeEnd")].toInt());
        EXPECT_LT(j[Key("freeEnd")].toInt(), j[Key("bottom")].toInt());
        EXPECT_GE(j[Key("confidence")].toDouble(), 0.5);
        // Lengths from the file's speeds; the true length is 3.0 m.
        EXPECT_NEAR(j[Key("totalLength")].toDouble(), 3.0, 0.1);
        EXPECT_FLOAT_EQ(static_cast<float>(j[Key("totalLength")].toDouble()),
                        static_cast<float>(j[Key("exposedLength")].toDouble()) +
                            static_cast<float>(j[Key("anchorLength")].toDouble()));
    }
    EXPECT_EQ(lines[3][Key("path")].toString(), empty);
    EXPECT_TRUE(lines[3].contains(Key("error")));
    for (int i = 4; i < 7; ++i) {  // a record without a blow: nothing found
        for (const char* k : {"head", "freeEnd", "bottom", "totalLength", "exposedLength"})
            EXPECT_TRUE(lines[i][Key(k)].isNull()) << k;
        EXPECT_EQ(lines[i][Key("confidence")].toDouble(), 0.0);
    }

    ASSERT_EQ(Run({QStringLiteral("pick"), QStringLiteral("--channel"), QStringLiteral("2"), bolt}),
              cli::kOk);
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_EQ(Lines()[0][Key("channel")].toInt(), 2);
    for (const QStringList& wrong :
         {QStringList{QStringLiteral("pick")},
          QStringList{QStringLiteral("pick"), QStringLiteral("--channel"), QStringLiteral("0"),
                      bolt},
          QStringList{QStringLiteral("pick"), QStringLiteral("--channel"), QStringLiteral("4"),
                      bolt},
          QStringList{QStringLiteral("pick"), QStringLiteral("--x"), bolt}})
        EXPECT_EQ(Run(wrong), cli::kUsage) << wrong.join(QLatin1Char(' ')).toStdString();
}

TEST_F(PickCliTest, AnalyseWritesWhatItPrints) {
    const QString bolt = Bolt(QStringLiteral("bolt.mg"));
    const QByteArray before = Slurp(bolt);
    ASSERT_EQ(
        Run({QStringLiteral("analyse"), QStringLiteral("--auto"), QStringLiteral("--write"), bolt}),
        cli::kOk)
        << io.err.constData();
    ASSERT_EQ(Lines().size(), 1);
    const QJsonObject line = Lines()[0];
    EXPECT_TRUE(line[Key("analysed")].toBool());
    EXPECT_TRUE(line[Key("written")].toBool());
    const QJsonArray channels = line[Key("channels")].toArray();
    ASSERT_EQ(channels.size(), 3);

    TestFile saved;
    ASSERT_TRUE(saved.Read(bolt));
    const TestRecord& rec = saved.data;
    EXPECT_EQ(rec.analysisSaved, 1);
    EXPECT_EQ(rec.currentChannel + 1, line[Key("currentChannel")].toInt());
    for (int ch = 0; ch < 3; ++ch) {
        SCOPED_TRACE(ch);
        const QJsonObject c = channels[ch].toObject();
        ASSERT_TRUE(c[Key("placed")].toBool());
        const ChannelAnalysis& a = rec.Channel(ch);
        EXPECT_EQ(a.headPos, c[Key("head")].toInt());
        EXPECT_EQ(a.freeEndPos, c[Key("freeEnd")].toInt());
        EXPECT_EQ(a.bottomPos, c[Key("bottom")].toInt());
        EXPECT_EQ(a.totalLength, static_cast<float>(c[Key("totalLength")].toDouble()));
        EXPECT_EQ(a.compactnessPct, c[Key("compactnessPct")].toInt());
        EXPECT_EQ(CompactnessGradeName(a.compactnessGrade), c[Key("compactnessGrade")].toString());
        EXPECT_EQ(QualityGradeName(a.qualityGrade), c[Key("qualityGrade")].toString());
        EXPECT_NEAR(a.totalLength, 3.0, 0.1);
    }
    // Only the analysis changed: the samples are those of before.
    const QByteArray after = Slurp(bolt);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(1024), before.mid(1024));

    // Without --write the file is left alone.
    const QString other = Bolt(QStringLiteral("other.mg"));
    const QByteArray untouched = Slurp(other);
    ASSERT_EQ(Run({QStringLiteral("analyse"), QStringLiteral("--auto"), other}), cli::kOk);
    EXPECT_FALSE(Lines()[0][Key("written")].toBool());
    EXPECT_EQ(Slurp(other), untouched);
    EXPECT_EQ(Run({QStringLiteral("analyse"), other}), cli::kUsage);
}

// A file that cannot be written, or not analysed, is left as it was and
// reported; the other files are still done.
TEST_F(PickCliTest, AnalyseLeavesFilesItCannotAnalyseOrWriteAsTheyWere) {
    const QString locked = Bolt(QStringLiteral("locked.mg"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const QString endless = Bolt(QStringLiteral("endless.mg"), false);
    const QString good = Bolt(QStringLiteral("good.mg"));
    const QByteArray lockedBefore = Slurp(locked), endlessBefore = Slurp(endless);

    EXPECT_EQ(Run({QStringLiteral("analyse"), QStringLiteral("--auto"), QStringLiteral("--write"),
                   locked, endless, good}),
              cli::kUnreadable);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0][Key("analysed")].toBool());
    EXPECT_FALSE(lines[0][Key("written")].toBool());
    EXPECT_EQ(lines[0][Key("error")].toString(), QStringLiteral("无法读取文件"));
    EXPECT_FALSE(lines[1][Key("analysed")].toBool());
    EXPECT_FALSE(lines[1][Key("written")].toBool());
    EXPECT_FALSE(lines[1][Key("error")].toString().isEmpty());
    EXPECT_TRUE(lines[2][Key("written")].toBool());
    EXPECT_FALSE(lines[2].contains(Key("error")));
    EXPECT_EQ(Slurp(locked), lockedBefore);
    EXPECT_EQ(Slurp(endless), endlessBefore);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace
}  // namespace ankora
