#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "mgsynth/MgBuilder.h"
#include "record/ByteBuffer.h"
#include "record/Gbk.h"
#include "record/InfoBlockWriter.h"
#include "record/MgLayout.h"
#include "record/TestFile.h"

namespace ankora {
namespace {

InfoBlock FullBlock(const QString& tag) {
    InfoBlock b;
    b.boltType = 2;
    b.designDiameterMm = 32.0f;
    b.designLength = 6.0f;
    b.testDiameterMm = 30.0f;
    for (int i = 0; i < kInfoTexts; ++i) b.info[i] = tag + QString::number(i);
    b.rockGrade = 4;
    return b;
}

TestFile::ReadResult ReadBytes(TestFile& file, QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return file.ReadDevice(buffer, bytes.size());
}

// Where the block of the second file ends: inside a text, or before the rock grade.
struct Cut {
    const char* where;
    int textsWhole;  // texts the cut file still holds completely
    bool midText;    // the cut falls inside the next text
};

TEST(CutInfoBlock, WhatTheFileDoesNotHoldReadsEmptyNeverThePreviousFiles) {
    const Cut cuts[] = {{"inside text 0", 0, true},
                        {"inside text 5", 5, true},
                        {"inside text 9", 9, true},
                        {"before the rock grade", 10, false}};
    for (const Cut& cut : cuts) {
        TestFile file;
        ASSERT_TRUE(ReadBytes(file, synth::MgBuilder().InfoBlock(FullBlock("first-")).Bytes()));
        ASSERT_EQ(file.info[9], QStringLiteral("first-9"));

        const QByteArray full = synth::MgBuilder().InfoBlock(FullBlock("second-")).Bytes();
        const int blockStart = mg::kCompleteFileSize + mg::kBlockGap;
        int end = blockStart + 20;
        for (int i = 0; i < cut.textsWhole; ++i) end += 8 + 1;  // "second-N" and its zero byte
        if (cut.midText) end += 3;
        const TestFile::ReadResult read = ReadBytes(file, full.left(end));
        ASSERT_TRUE(read) << cut.where;
        EXPECT_EQ(read.missing, QStringList{QStringLiteral("项目信息不完整")}) << cut.where;

        EXPECT_EQ(file.data.infoValid, 1) << cut.where;
        EXPECT_EQ(file.data.boltType, 2);
        for (int i = 0; i < kInfoTexts; ++i) {
            const QString expected = i < cut.textsWhole ? QStringLiteral("second-%1").arg(i)
                                     : i == cut.textsWhole && cut.midText ? QStringLiteral("sec")
                                                                          : QString();
            EXPECT_EQ(file.info[i], expected) << cut.where << " text " << i;
        }
        // Not read: no grade, rather than 一级.
        EXPECT_EQ(file.data.rockGrade, -1) << cut.where;
    }
}

TEST(CutInfoBlock, NumbersTheBlockDoesNotReachHaveNoValue) {
    TestFile file;
    ASSERT_TRUE(ReadBytes(file, synth::MgBuilder().InfoBlock(FullBlock("a")).Bytes()));
    const QByteArray full = synth::MgBuilder().InfoBlock(FullBlock("b")).Bytes();
    ASSERT_TRUE(ReadBytes(file, full.left(mg::kCompleteFileSize + mg::kBlockGap + 6)));
    EXPECT_EQ(file.data.infoValid, 1);
    EXPECT_EQ(file.data.boltType, -1);
    EXPECT_TRUE(std::isnan(file.data.designDiameterMm));
    EXPECT_TRUE(std::isnan(file.designLength));
    EXPECT_TRUE(std::isnan(file.data.testDiameterMm));
    EXPECT_EQ(file.data.rockGrade, -1);
    EXPECT_TRUE(file.info[0].isEmpty());
}

// Short inputs used to make the device complain on every seek past its end.
TEST(ReadDevice, ShortInputsReadQuietly) {
    static int complaints = 0;
    complaints = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString&) { ++complaints; });
    const QByteArray whole = synth::MgBuilder().InfoBlock(FullBlock("x")).Bytes();
    TestFile file;
    for (const int size : {1, 3, 100, 500, 1023, 1100, 13311}) ReadBytes(file, whole.left(size));
    QByteArray farBlock = synth::MgBuilder().Bytes();
    PutI32(farBlock, mg::kInfoBlockPos, 1 << 30);
    ReadBytes(file, farBlock);
    qInstallMessageHandler(previous);
    EXPECT_EQ(complaints, 0);
}

TEST(Gbk, TheCodecIsThereAndRoundTripsChinese) {
    ASSERT_TRUE(GbkAvailable());
    bool ok = false;
    const QByteArray bytes = EncodeGbk(QStringLiteral("工程"), 511, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes, QByteArray("\xb9\xa4\xb3\xcc"));
    EXPECT_EQ(DecodeGbk(bytes), QStringLiteral("工程"));
}

// The same bytes and texts on every platform, whichever converter does the work.
TEST(Gbk, ConvertsTheSameEverywhere) {
    const QString chinese = QStringLiteral("锚杆检测，工程：隧道（Φ32）。密实度 é €");
    bool ok = false;
    const QByteArray bytes = EncodeGbk(chinese, 511, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DecodeGbk(bytes), chinese);
    EXPECT_EQ(bytes.right(2), QByteArray(" \x80"));

    struct Decoded {
        QByteArray bytes;
        QString text;
    };
    const Decoded decoded[] = {
        {QByteArray("\xd6\xd0\x81"), QStringLiteral("中")},  // a lead byte at the end is dropped
        {QByteArray("\x81\x20"
                    "A"),
         QStringLiteral("\uFFFD A")},  // a lead byte without its trail
        {QByteArray("\xa1\x7f"), QStringLiteral("\uFFFD\x7f")},
        {QByteArray("\x81\x40\xa1\xa1"), QStringLiteral("\u4E02\u3000")},
        {QByteArray("a\xffz"), QStringLiteral("a\uF8F5z")},
        {QByteArray("\xaa\xa1"), QStringLiteral("\uE000")},
    };
    for (const Decoded& d : decoded)
        EXPECT_EQ(DecodeGbk(d.bytes), d.text) << d.bytes.toHex(' ').constData();

    // What GBK cannot hold becomes one '?' per character, never a look-alike.
    EXPECT_EQ(EncodeGbk(QStringLiteral("a\u00A0b\u2022\uFFFD\U0001F600c"), 511),
              QByteArray("a?b???c"));
}

TEST(Gbk, WithoutTheCodecNothingIsMisreadOrWrittenAsQuestionMarks) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mg"));
    ASSERT_TRUE(synth::MgBuilder().WriteTo(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    SetGbkDisabledForTesting(true);
    EXPECT_FALSE(GbkAvailable());
    EXPECT_EQ(DecodeGbk(QByteArray("A\xb9\xa4")), QStringLiteral("A\uFFFD\uFFFD"));
    bool ok = true;
    EncodeGbk(QStringLiteral("工程"), 511, &ok);
    EXPECT_FALSE(ok);
    InfoBlock block;
    block.info[1] = QStringLiteral("工程");
    int32_t pos = 0;
    QString reason;
    EXPECT_FALSE(WriteInfoBlock(path, pos, block, &reason));
    EXPECT_EQ(reason, GbkMissingMessage());
    block.info[1] = QStringLiteral("plain");
    EXPECT_TRUE(WriteInfoBlock(path, pos, block));  // ASCII needs no codec
    SetGbkDisabledForTesting(false);

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().left(before.size()).mid(4), before.mid(4));
}

}  // namespace
}  // namespace ankora
