#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/TempFiles.h"
#include "mgsynth/MgBuilder.h"
#include "record/ByteBuffer.h"
#include "record/Gbk.h"
#include "record/InfoBlockWriter.h"
#include "record/TestFile.h"

namespace ankora {
namespace {

using test::Slurp;

InfoBlock SampleBlock() {
    InfoBlock b;
    b.boltType = 1;
    b.designDiameterMm = 25.0f;
    b.designLength = 4.5f;
    b.testDiameterMm = 24.0f;
    b.info = {QStringLiteral("检测报告"), QStringLiteral("青石岭隧道"), QString(),
              QStringLiteral("B-12")};
    b.rockGrade = 3;
    return b;
}

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("w.mg"));
        ASSERT_TRUE(synth::MgBuilder().WriteTo(path));
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(WriterTest, AppendsAfterAGapThenRewritesInPlace) {
    const InfoBlock block = SampleBlock();
    int32_t pos = 0;
    ASSERT_TRUE(WriteInfoBlock(path, pos, block));
    EXPECT_EQ(pos, 13312);
    const QByteArray once = Slurp(path);
    // 20 bytes of numbers, texts with their zero bytes, the rock grade.
    const int blockLen = 20 + (8 + 1) + (10 + 1) + 1 + (4 + 1) + 6 + 4;
    EXPECT_EQ(once.size(), 13312 + 100 + blockLen);
    EXPECT_EQ(GetI32(once, 0), 13312);
    EXPECT_EQ(once.mid(13312, 100), QByteArray(100, '\0'));
    EXPECT_EQ(GetI32(once, 13412), 1);

    TestFile f;
    ASSERT_TRUE(f.Read(path));
    EXPECT_EQ(f.data.infoValid, 1);
    EXPECT_EQ(f.info[0], QStringLiteral("检测报告"));
    EXPECT_EQ(f.info[2], QString());
    EXPECT_EQ(f.info[3], QStringLiteral("B-12"));
    EXPECT_EQ(f.designLength, 4.5f);
    EXPECT_EQ(f.data.rockGrade, 3);

    InfoBlock shorter = block;
    shorter.info[1] = QStringLiteral("短");
    ASSERT_TRUE(WriteInfoBlock(path, pos, shorter));
    EXPECT_EQ(pos, 13312);
    const QByteArray twice = Slurp(path);
    EXPECT_EQ(twice.size(), once.size());  // never shortened
    ASSERT_TRUE(f.Read(path));
    EXPECT_EQ(f.info[1], QStringLiteral("短"));
    EXPECT_EQ(f.data.rockGrade, 3);
}

TEST_F(WriterTest, RefusesMissingAndReadOnlyFilesAndLeavesThemAlone) {
    int32_t pos = 0;
    EXPECT_FALSE(WriteInfoBlock(dir.filePath(QStringLiteral("none.mg")), pos, SampleBlock()));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.mg"))));

    const QByteArray before = Slurp(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    EXPECT_FALSE(WriteInfoBlock(path, pos, SampleBlock()));
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(Slurp(path), before);
}

TEST_F(WriterTest, BlockPositionOutsideTheFileAppendsInstead) {
    int32_t pos = 999999;
    ASSERT_TRUE(WriteInfoBlock(path, pos, SampleBlock()));
    EXPECT_EQ(pos, 13312);
    EXPECT_EQ(GetI32(Slurp(path), 0), 13312);
}

TEST(Gbk, EncodingCutsBetweenCharactersAndMarksUnmappable) {
    QString longText = QStringLiteral("A");
    for (int i = 0; i < 300; ++i) longText += QStringLiteral("工");
    const QByteArray cut = EncodeGbk(longText, 511);
    EXPECT_EQ(cut.size(), 511);
    EXPECT_EQ(DecodeGbk(cut).size(), 256);
    EXPECT_EQ(EncodeGbk(QStringLiteral("工工"), 3).size(), 2);  // no half character
    EXPECT_EQ(EncodeGbk(QStringLiteral("a😀b"), 511), QByteArray("a?b"));
    EXPECT_EQ(EncodeGbk(QString(), 511), QByteArray());
}

}  // namespace
}  // namespace ankora
