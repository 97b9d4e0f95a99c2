// Files and folders that are not what a reader or writer expects.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/TempFiles.h"
#include "mgsynth/MgBuilder.h"
#include "record/ByteBuffer.h"
#include "record/InfoBlockWriter.h"
#include "record/MgLayout.h"
#include "record/TestFile.h"

namespace ankora {
namespace {

using test::Slurp;

// A test with a wave in every channel, an analysis and names: every byte of
// header and samples means something.
QByteArray SomeTest() {
    synth::MgBuilder b;
    for (int ch = 0; ch < kChannels; ++ch) {
        std::vector<int16_t> s(2048);
        for (int k = 0; k < 2048; ++k) s[k] = static_cast<int16_t>((k * (7 + ch)) % 2000 - 1000);
        b.Samples(ch, s);
        b.I32(mg::HeadPos(ch), 40 + ch);
        b.I32(mg::CompactnessPct(ch), 85);
    }
    b.I32(mg::kAnalysisSaved, 1);
    return b.Bytes();
}

InfoBlock SomeBlock() {
    InfoBlock b;
    b.boltType = 3;
    b.designLength = 4.0f;
    b.info[0] = QStringLiteral("检测报告");
    b.info[9] = QStringLiteral("检测中心");
    b.rockGrade = 2;
    return b;
}

// Offset 0 naming a block that would start inside the header or the samples.
TEST(InfoBlockPosition, InsideTheHeaderOrTheSamplesNamesNoBlock) {
    for (const int32_t pos : {1, 924, 13211}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.mg"));
        QByteArray bytes = SomeTest();
        PutI32(bytes, mg::kInfoBlockPos, pos);
        ASSERT_TRUE(test::WriteFile(path, bytes));

        TestFile file;
        ASSERT_TRUE(file.Read(path));
        EXPECT_EQ(file.data.infoValid, 0) << pos;  // no block read out of the samples
        EXPECT_EQ(file.data.analysisSaved, 1) << pos;

        ASSERT_TRUE(WriteInfoBlock(path, file.data.infoBlockPos, SomeBlock())) << pos;
        EXPECT_EQ(file.data.infoBlockPos, mg::kCompleteFileSize);
        const QByteArray after = Slurp(path);
        EXPECT_EQ(GetI32(after, mg::kInfoBlockPos), mg::kCompleteFileSize);
        EXPECT_EQ(after.mid(4, mg::kCompleteFileSize - 4), bytes.mid(4, mg::kCompleteFileSize - 4))
            << pos;

        TestFile back;
        ASSERT_TRUE(back.Read(path));
        EXPECT_EQ(back.data.infoValid, 1);
        EXPECT_EQ(back.data.analysisSaved, 1);
        EXPECT_EQ(back.info[0], QStringLiteral("检测报告"));
        EXPECT_EQ(back.info[9], QStringLiteral("检测中心"));
        EXPECT_EQ(back.data.rawSamples, file.data.rawSamples);
    }
}

TEST(InfoBlockPosition, AShortFileGetsItsBlockAfterWhereTheSamplesEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mg"));
    const QByteArray bytes = SomeTest().left(5000);
    ASSERT_TRUE(test::WriteFile(path, bytes));
    int32_t pos = 0;
    ASSERT_TRUE(WriteInfoBlock(path, pos, SomeBlock()));
    EXPECT_EQ(pos, mg::kCompleteFileSize - mg::kBlockGap);
    const QByteArray after = Slurp(path);
    EXPECT_EQ(after.mid(4, bytes.size() - 4), bytes.mid(4));
    EXPECT_EQ(after.mid(bytes.size(), mg::kCompleteFileSize - bytes.size()),
              QByteArray(mg::kCompleteFileSize - bytes.size(), '\0'));  // samples read as before
    TestFile back;
    ASSERT_TRUE(back.Read(path));
    EXPECT_EQ(back.info[9], QStringLiteral("检测中心"));
}

}  // namespace
}  // namespace ankora
