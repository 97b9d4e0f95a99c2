#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "mgsynth/MgBuilder.h"
#include "record/MgLayout.h"
#include "record/TestDate.h"
#include "record/TestFile.h"

namespace ankora {
namespace {

using synth::MgBuilder;

class ReadTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("t.mg")) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST(TestRecord, FreshRecordHasInstrumentDefaults) {
    TestFile f;
    const TestRecord& d = f.data;
    EXPECT_EQ(Each(d, &ChannelAnalysis::filterHz), (PerChannel<int32_t>{10000, 10000, 10000}));
    EXPECT_EQ(Each(d, &ChannelAnalysis::maxAmplitude), (PerChannel<int32_t>{1700, 1700, 1700}));
    EXPECT_EQ(d.projectName, QStringLiteral("Project"));
    EXPECT_EQ(d.fileNumber, QStringLiteral("File"));
    EXPECT_EQ(d.infoValid, 0);
    EXPECT_EQ(d.infoBlockPos, 0);
    EXPECT_EQ(d.rawSamples[2].size(), 3072u);
    EXPECT_EQ(d.rawSamples[2][3071], 0);
    EXPECT_EQ(d.testDate, 0);
    for (const QString& s : f.info) EXPECT_TRUE(s.isEmpty());
}

TEST_F(ReadTest, UnanalysedFileTakesDefaultsAndInstrumentSpeeds) {
    MgBuilder b;
    b.I32(mg::kInstrBodySpeed, 5100).I32(mg::kInstrSystemSpeed, 3900);
    // Values in the analysis area are ignored while offset 132 is 0.
    for (int ch = 0; ch < 3; ++ch) b.I32(mg::FilterHz(ch), 123).I32(mg::MaxAmplitude(ch), 456);
    b.I32(mg::kBodySpeed, 1).I32(mg::kSystemSpeed, 2);
    const QString path = Write(b.Bytes());
    ASSERT_EQ(QFile(path).size(), 13312);

    TestFile f;
    ASSERT_TRUE(f.Read(path));
    EXPECT_EQ(Each(f.data, &ChannelAnalysis::filterHz), (PerChannel<int32_t>{10000, 10000, 10000}));
    EXPECT_EQ(Each(f.data, &ChannelAnalysis::maxAmplitude),
              (PerChannel<int32_t>{1700, 1700, 1700}));
    EXPECT_EQ(f.data.bodySpeed, 5100);
    EXPECT_EQ(f.data.systemSpeed, 3900);
    EXPECT_EQ(f.data.infoValid, 0);
    EXPECT_EQ(f.data.projectName, QStringLiteral("0001"));
    EXPECT_EQ(f.data.fileNumber, QStringLiteral("0001"));
}

TEST_F(ReadTest, AnalysedFileReadsEveryHeaderField) {
    MgBuilder b;
    for (int ch = 0; ch < 3; ++ch) {
        b.I32(mg::HeadPos(ch), 100 + ch)
            .I32(mg::FreeEndPos(ch), 120 + ch)
            .I32(mg::BottomPos(ch), 245 + ch)
            .I32(mg::DefectStart0(ch), 150 + ch)
            .I32(mg::DefectEnd0(ch), 160 + ch)
            .I32(mg::DefectStart1(ch), 170 + ch)
            .I32(mg::DefectEnd1(ch), 180 + ch)
            .I32(mg::DefectStart2(ch), 190 + ch)
            .I32(mg::DefectEnd2(ch), 200 + ch)
            .I32(mg::CompactnessPct(ch), 80 + ch)
            .I32(mg::QualityGrade(ch), ch)
            .I32(mg::CompactnessGrade(ch), 3 - ch)
            .F32(mg::PanelAnchorLength(ch), 2.5f + ch)
            .F32(mg::ExposedLength(ch), 0.5f + ch)
            .F32(mg::TotalLength(ch), 3.0f + ch)
            .I32(mg::FilterHz(ch), 2500 + ch)
            .I32(mg::MaxAmplitude(ch), 900 + ch)
            .I32(mg::IncidentEnd(ch), 130 + ch)
            .I32(mg::ReflectedEnd(ch), 300 + ch);
    }
    b.I32(mg::kCurrentChannel, 1)
        .I32(mg::kAnalysisSaved, 1)
        .I32(mg::kBodySpeed, 5000)
        .I32(mg::kSystemSpeed, 4000)
        .I32(mg::kInstrBodySpeed, 5100)
        .I32(mg::kInstrSystemSpeed, 3900)
        .I32(mg::kHighPassHz, 10)
        .I32(mg::kLowPassHz, 20000)
        .I32(mg::kSampleIntervalUs, 7)
        .I32(mg::kSampleCount, 1024)
        .F32(mg::kInstrBoltLength, 3.25f)
        .F32(mg::kInstrExposedLength, 0.25f)
        .NamesAndDate(QStringLiteral("青石岭"), QStringLiteral("A-07"), 2026, 11, 20);
    const std::vector<int16_t> wave{1, -2, 3, 32767, -32768};
    b.Samples(2, wave);

    TestFile f;
    ASSERT_TRUE(f.Read(Write(b.Bytes())));
    const TestRecord& d = f.data;
    EXPECT_EQ(Each(d, &ChannelAnalysis::headPos), (PerChannel<int32_t>{100, 101, 102}));
    EXPECT_EQ(d.Channel(2).freeEndPos, 122);
    EXPECT_EQ(d.Channel(1).bottomPos, 246);
    EXPECT_EQ(d.Channel(1).defectStart, (std::array<int32_t, 3>{151, 171, 191}));
    EXPECT_EQ(d.Channel(2).defectEnd, (std::array<int32_t, 3>{162, 182, 202}));
    EXPECT_EQ(Each(d, &ChannelAnalysis::compactnessPct), (PerChannel<int32_t>{80, 81, 82}));
    EXPECT_EQ(Each(d, &ChannelAnalysis::qualityGrade), (PerChannel<int32_t>{0, 1, 2}));
    EXPECT_EQ(Each(d, &ChannelAnalysis::compactnessGrade), (PerChannel<int32_t>{3, 2, 1}));
    EXPECT_EQ(d.Channel(2).panelAnchorLength, 4.5f);
    EXPECT_EQ(d.Channel(1).exposedLength, 1.5f);
    EXPECT_EQ(d.Channel(0).totalLength, 3.0f);
    EXPECT_EQ(Each(d, &ChannelAnalysis::filterHz), (PerChannel<int32_t>{2500, 2501, 2502}));
    EXPECT_EQ(Each(d, &ChannelAnalysis::maxAmplitude), (PerChannel<int32_t>{900, 901, 902}));
    EXPECT_EQ(d.Channel(1).incidentEnd, 131);
    EXPECT_EQ(d.Channel(2).reflectedEnd, 302);
    EXPECT_EQ(d.currentChannel, 1);
    EXPECT_EQ(d.bodySpeed, 5000);
    EXPECT_EQ(d.systemSpeed, 4000);
    EXPECT_EQ(d.instrBodySpeed, 5100);
    EXPECT_EQ(d.instrSystemSpeed, 3900);
    EXPECT_EQ(d.highPassHz, 10);
    EXPECT_EQ(d.lowPassHz, 20000);
    EXPECT_EQ(d.sampleIntervalUs, 7);
    EXPECT_EQ(d.sampleCount, 1024);
    EXPECT_EQ(d.instrBoltLength, 3.25f);
    EXPECT_EQ(d.instrExposedLength, 0.25f);
    EXPECT_EQ(d.projectName, QStringLiteral("青石岭"));
    EXPECT_EQ(d.fileNumber, QStringLiteral("A-07"));
    EXPECT_EQ(FormatTestDate(d.testDate), QStringLiteral("2026-11-20"));
    EXPECT_EQ(d.rawSamples[2][0], 1);
    EXPECT_EQ(d.rawSamples[2][3], 32767);
    EXPECT_EQ(d.rawSamples[2][4], -32768);
    EXPECT_EQ(d.rawSamples[0][0], 0);
}

TEST_F(ReadTest, NamesDecodeGbkAndKeepAscii) {
    struct Case {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {QByteArray("0001"), QStringLiteral("0001")},
        {QByteArray("\xb9\xa4\xb3\xcc"
                    "01"),
         QStringLiteral("工程01")},  // GBK, not 0xFFB9...
        {QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        TestFile f;
        ASSERT_TRUE(
            f.Read(Write(MgBuilder().RawNamesAndDate(c.bytes, c.bytes, 2026, 1, 2).Bytes())));
        EXPECT_EQ(f.data.projectName, c.expected);
        EXPECT_EQ(f.data.fileNumber, c.expected);
    }
}

TEST_F(ReadTest, DateRules) {
    struct Case {
        int y, m, d;
        const char* expected;  // nullptr: the read fails
    } cases[] = {
        {2026, 11, 20, "2026-11-20"}, {1900, 1, 1, "1900-01-01"},
        {2026, 2, 30, "2026-03-02"},  // rolls over
        {0, 0, 0, nullptr},           {1899, 12, 31, nullptr},
        {2026, 13, 1, nullptr},       {2026, 1, 0, nullptr},
        {2026, 1, 32, nullptr},       {-1, -1, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        TestFile f;
        f.data.rawSamples[0][5] = 77;  // left over from an earlier file
        const auto r = f.Read(Write(
            MgBuilder().I32(mg::HeadPos(0), 42).RawNamesAndDate("P", "F", c.y, c.m, c.d).Bytes()));
        if (c.expected) {
            ASSERT_TRUE(r);
            EXPECT_EQ(FormatTestDate(f.data.testDate), QString::fromLatin1(c.expected));
        } else {
            EXPECT_EQ(r.status, TestFile::ReadStatus::BadDate);
            EXPECT_FALSE(r.message.isEmpty());
            EXPECT_EQ(f.data.Channel(0).headPos, 42);  // read before the date
            EXPECT_EQ(f.data.rawSamples[0][5], 77);    // the samples are not read
        }
    }
}

TEST_F(ReadTest, MissingOrEmptyFileChangesNothing) {
    TestFile f;
    f.data.Channel(0).headPos = 9;
    EXPECT_EQ(f.Read(dir.filePath(QStringLiteral("absent.mg"))).status,
              TestFile::ReadStatus::CannotOpen);
    EXPECT_EQ(f.Read(Write(QByteArray())).status, TestFile::ReadStatus::CannotOpen);
    EXPECT_EQ(f.data.Channel(0).headPos, 9);
    EXPECT_EQ(f.data.projectName, QStringLiteral("Project"));
}

TEST_F(ReadTest, OutOfRangeValuesAreBounded) {
    struct Case {
        int32_t count;
        int32_t expected;
    } cases[] = {{5000, 2048}, {2048, 2048}, {-7, 0}, {0, 0}, {512, 512}};
    for (const Case& c : cases) {
        TestFile f;
        ASSERT_TRUE(f.Read(Write(MgBuilder().I32(mg::kSampleCount, c.count).Bytes())));
        EXPECT_EQ(f.data.sampleCount, c.expected);
    }
    // A block position outside the file, or negative, reads no block.
    for (int32_t pos : {-50, 20000, INT32_MAX}) {
        TestFile f;
        f.info[1] = QStringLiteral("old");
        ASSERT_TRUE(f.Read(Write(MgBuilder().I32(mg::kInfoBlockPos, pos).Bytes())));
        EXPECT_EQ(f.data.infoValid, 0);
        EXPECT_EQ(f.data.infoBlockPos, pos);
        EXPECT_EQ(f.info[1], QStringLiteral("old"));
    }
}

TEST_F(ReadTest, InfoBlockIsReadAndKeptWhenTheNextFileHasNone) {
    InfoBlock block;
    block.boltType = 2;
    block.designDiameterMm = 25.0f;
    block.designLength = 3.5f;
    block.testDiameterMm = 22.0f;
    block.info = {QStringLiteral("标题"), QStringLiteral("工程"), QString(),
                  QStringLiteral("No.3")};
    block.rockGrade = 4;
    TestFile f;
    ASSERT_TRUE(f.Read(Write(MgBuilder().InfoBlock(block).Bytes(), QStringLiteral("a.mg"))));
    EXPECT_EQ(f.data.infoBlockPos, 13312);
    EXPECT_EQ(f.data.infoValid, 1);
    EXPECT_EQ(f.data.boltType, 2);
    EXPECT_EQ(f.data.rockGrade, 4);
    EXPECT_EQ(f.data.designDiameterMm, 25.0f);
    EXPECT_EQ(f.data.testDiameterMm, 22.0f);
    EXPECT_EQ(f.designLength, 3.5f);
    EXPECT_EQ(f.info[0], QStringLiteral("标题"));
    EXPECT_EQ(f.info[1], QStringLiteral("工程"));
    EXPECT_EQ(f.info[2], QString());
    EXPECT_EQ(f.info[3], QStringLiteral("No.3"));

    ASSERT_TRUE(f.Read(Write(MgBuilder().Bytes(), QStringLiteral("b.mg"))));
    EXPECT_EQ(f.data.infoValid, 0);
    EXPECT_EQ(f.data.infoBlockPos, 0);
    EXPECT_EQ(f.info[1], QStringLiteral("工程"));
}

TEST_F(ReadTest, OverlongBlockTextIsCutBetweenCharactersAndLaterTextsStayAligned) {
    const int32_t pos = 13312;
    QByteArray bytes = MgBuilder().I32(mg::kInfoBlockPos, pos).Bytes();
    bytes += QByteArray(100, '\0');
    QByteArray block(20, '\0');
    block[0] = 1;
    block += 'A';
    for (int i = 0; i < 300; ++i) block += "\xb9\xa4";  // 1 + 600 bytes
    block += '\0';
    block += "next";
    block += '\0';
    bytes += block;
    TestFile f;
    ASSERT_TRUE(f.Read(Write(bytes)));
    EXPECT_EQ(f.info[0].size(), 1 + 255);  // 'A' + 255 two-byte characters = 511 bytes
    EXPECT_TRUE(f.info[0].endsWith(QStringLiteral("工")));
    EXPECT_EQ(f.info[1], QStringLiteral("next"));
}

TEST_F(ReadTest, TruncatedFilesReadWhatTheyHold) {
    const QByteArray full =
        MgBuilder().I32(mg::kSampleCount, 1000).I32(mg::kSampleIntervalUs, 20).Bytes();
    for (int size : {1, 3, 100, 133, 527, 560, 600, 1024, 1030, 5000, 13311}) {
        SCOPED_TRACE(size);
        TestFile f;
        f.data.sampleIntervalUs = -1;
        for (auto& ch : f.data.rawSamples) ch.fill(55);
        const auto r = f.Read(Write(full.left(size)));
        if (size < 600) {
            // The date lies beyond the end, so the read fails on it.
            EXPECT_EQ(r.status, TestFile::ReadStatus::BadDate);
            EXPECT_EQ(f.data.sampleIntervalUs, size >= 524 ? 20 : -1);
        } else {
            ASSERT_TRUE(r);
            // Samples the file lacks read as 0, not as the earlier file's.
            EXPECT_EQ(f.data.rawSamples[2][2047], 0);
            EXPECT_EQ(f.data.rawSamples[2][2048], 55);
        }
    }
}

}  // namespace
}  // namespace ankora
