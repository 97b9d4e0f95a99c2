#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "record/ByteBuffer.h"
#include "record/TestDate.h"
#include "record/TestFile.h"
#include "word/BitmapFile.h"
#include "word/WordRecords.h"

namespace ankora {
namespace {

TestFile Analysed() {
    TestFile f;
    TestRecord& d = f.data;
    d.analysisSaved = 1;
    d.sampleIntervalUs = 10;
    d.bodySpeed = 5000;
    d.systemSpeed = 4000;
    d.instrBoltLength = 3.0f;
    d.instrExposedLength = 0.2f;
    d.projectName = QStringLiteral("青石岭");
    d.fileNumber = QStringLiteral("A07");
    LocalMidnight(2026, 11, 20, d.testDate);
    d.currentChannel = 1;
    ChannelAnalysis& a = d.Channel(1);
    a.headPos = 100;
    a.freeEndPos = 300;
    a.bottomPos = 900;
    a.defectStart = {500, 700, 0};
    a.defectEnd = {600, 0, 0};  // the second defect has a start but no end
    a.totalLength = 3.01f;
    a.exposedLength = 0.21f;
    a.panelAnchorLength = 2.8f;
    a.compactnessPct = 87;
    a.compactnessGrade = 0;
    a.qualityGrade = 2;
    d.boltType = 2;  // left by another file: this one has no block
    d.designDiameterMm = 32.0f;
    f.info[1] = QStringLiteral("stale");
    return f;
}

std::u16string S(const WlChar* p) { return p ? std::u16string(p) : std::u16string(); }

TestReport Report(const TestFile& f) {
    return BuildTestReport(f, QStringLiteral("/t/A07.mg"), {}, {});
}

TEST(MultiRecord, AFileWithoutABlockCarriesNothingOfAnother) {
    const MultiRecord r = BuildMultiRecord(Report(Analysed()));
    const MultiTestInfo& m = r.info;
    EXPECT_EQ(S(m.projectName), u"");
    EXPECT_EQ(S(m.itemName), u"青石岭");
    EXPECT_EQ(S(m.fileNumber), u"A07");
    EXPECT_EQ(S(m.testDate), u"2026-11-20");
    EXPECT_EQ(S(m.installDate), u"");
    EXPECT_EQ(S(m.constructionUnit), u"");
    // No diameters of its own: no value, not 0 and not another file's.
    EXPECT_TRUE(std::isnan(m.designDiameterMm));
    EXPECT_TRUE(std::isnan(m.testDiameterMm));
    EXPECT_EQ(m.boltType, -1);
    EXPECT_FLOAT_EQ(m.designLength, 3.0f);
    EXPECT_FLOAT_EQ(m.designAnchorLength, 2.8f);
    EXPECT_FLOAT_EQ(m.totalLength, 3.01f);
    EXPECT_FLOAT_EQ(m.anchorLength, 2.8f);
    EXPECT_FLOAT_EQ(m.defectStart[0], 9.001f);
    EXPECT_FLOAT_EQ(m.defectEnd[0], 11.001f);
    EXPECT_TRUE(std::isnan(m.defectStart[1]));  // no end: neither distance
    EXPECT_TRUE(std::isnan(m.defectEnd[1]));
    EXPECT_EQ(m.fullScore, 100);
    EXPECT_EQ(m.status, MG_TEST_ANALYSED);
    EXPECT_EQ(m.compactnessPct, 87);
    EXPECT_EQ(m.qualityGrade, 2);
    EXPECT_TRUE(r.Json().startsWith("[\"\",\"青石岭\",\"A07\""));
    EXPECT_TRUE(r.Json().contains(",null,3,")) << r.Json().toStdString();  // no Φ, L = 3

    // Never analysed: no values, no grade, and the row says so.
    TestFile never = Analysed();
    never.data.analysisSaved = 0;
    const MultiRecord n = BuildMultiRecord(Report(never));
    EXPECT_EQ(n.info.status, MG_TEST_NOT_ANALYSED);
    EXPECT_TRUE(std::isnan(n.info.totalLength));
    EXPECT_EQ(n.info.compactnessPct, -1);
    EXPECT_EQ(n.info.qualityGrade, -1);
    EXPECT_FALSE(n.Json().contains("nan"));
}

// The sentence carries the compactness grade under 密实度等级, not a letter made
// from the quality grade.
TEST(TemplateTwoRecord, TheSentenceCarriesEachGradeUnderItsOwnName) {
    TestFile f = Analysed();
    f.data.infoValid = 1;
    f.info[3] = QStringLiteral("K-3");
    for (const auto& [type, verdict] : {std::pair{2, u"不合格"}, std::pair{1, u"合格"}}) {
        f.data.boltType = type;
        const TemplateTwoRecord r = BuildTemplateTwoRecord(Report(f));
        EXPECT_EQ(S(r.info.fileNumber), u"K-3");
        EXPECT_EQ(
            S(r.info.resultSentence),
            u"自由端长:0.210m, 锚固长度:2.800m, 密实度:87%, 密实度等级:A, 锚固质量等级:III类");
        EXPECT_EQ(S(r.info.verdict), verdict);
    }
}

TEST(BitmapFile, HeadersRowsAndPaddingAtEveryDepth) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    for (int x = 0; x < 3; ++x) image.setPixel(x, 1, qRgb(255, 255, 255));
    const struct {
        int depth, colours, rowBytes;
    } cases[] = {{1, 2, 4}, {4, 16, 4}, {8, 256, 4}, {24, 0, 12}};
    for (const auto& c : cases) {
        const QByteArray b = EncodeBitmap(image, c.depth);
        const int offset = 54 + 4 * c.colours;
        SCOPED_TRACE(c.depth);
        EXPECT_EQ(b.left(2), QByteArray("BM"));
        EXPECT_EQ(GetI32(b, 2), offset + 2 * c.rowBytes);
        EXPECT_EQ(b.size(), offset + 2 * c.rowBytes);
        EXPECT_EQ(GetI32(b, 10), offset);
        EXPECT_EQ(GetI32(b, 14), 40);
        EXPECT_EQ(GetI32(b, 18), 3);
        EXPECT_EQ(GetI32(b, 22), 2);
        EXPECT_EQ(GetI32(b, 26) & 0xFFFF, 1);
        EXPECT_EQ(GetI32(b, 28) & 0xFFFF, c.depth);
        EXPECT_EQ(GetI32(b, 30), 0);
    }
    // 24 bits: the bottom (white) row first, blue green red, then padding.
    const QByteArray b = EncodeBitmap(image, 24);
    EXPECT_EQ(b.mid(54, 12), QByteArray(9, '\xff') + QByteArray(3, '\0'));
    EXPECT_EQ(b.mid(66, 12), QByteArray("\x00\x00\xff\x00\xff\x00\xff\x00\x00\x00\x00\x00", 12));
    // The 600 x 400 picture of a 32-bit screen.
    EXPECT_EQ(BitmapDepth(32), 24);
    EXPECT_EQ(BitmapDepth(8), 8);
    EXPECT_EQ(EncodeBitmap(QImage(600, 400, QImage::Format_RGB32), 24).size(), 720054);
}

TEST(BitmapFile, ThePictureSitsBesideTheTestFile) {
    EXPECT_EQ(BitmapPathFor(QStringLiteral("/data/site.mg/A01.mg")),
              QStringLiteral("/data/site.mg/A01.bmp"));
    EXPECT_EQ(BitmapPathFor(QStringLiteral("/data/A01.MG")), QStringLiteral("/data/A01.bmp"));
    EXPECT_EQ(BitmapPathFor(QStringLiteral("/data/A01")), QStringLiteral("/data/A01.bmp"));
    QTemporaryDir dir;
    EXPECT_TRUE(SaveBitmapFile(QImage(4, 4, QImage::Format_RGB32), dir.filePath("a.bmp"), 24));
    EXPECT_FALSE(SaveBitmapFile(QImage(4, 4, QImage::Format_RGB32), dir.filePath("no/a.bmp"), 24));
}

}  // namespace
}  // namespace ankora
