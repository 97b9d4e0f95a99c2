/*
 * Exercises the library's two templates with gtest and the WordLibrary fixture. Each test drives
 * api() in the order the program uses: open, write tests, enter, optionally draw page pictures,
 * then Close with a path. It then reads the file back as a Document and checks its body blocks,
 * the table through TableRecord, and the archive's parts. FirstTable and StoredPicture find the
 * summary table and decode the PNG behind a drawing, which also checks that the PNG is stored
 * without compression.
 */
#include <zip.h>

#include <QImage>
#include <QSet>
#include <algorithm>

#include "PageLayout.h"
#include "WordLibraryFixture.h"

namespace ankora::wordlib::test {
namespace {

// There are 914400 EMU to an inch and 1440 twips to an inch, and 914400 / 1440 = 635. This
// converts the page's twip measures into the EMU units of drawing extents.
constexpr qint64 kEmuPerTwip = 635;

// Returns the first block flagged as a table, or nullptr; callers assert it is not null before
// use.
const Block* FirstTable(const Body& body) {
    const auto it = std::find_if(body.blocks.begin(), body.blocks.end(),
                                 [](const Block& b) { return b.isTable; });
    return it == body.blocks.end() ? nullptr : &*it;
}

// The picture behind a drawing: a stored PNG of the given size.
QImage StoredPicture(const Document& doc, const Drawing& drawing) {
    // Relationship targets are relative to the word/ folder, so the prefix turns the target into
    // the archive entry name.
    const QString part = QStringLiteral("word/") + doc.rels.value(drawing.relId);
    EXPECT_TRUE(doc.zip.Has(part)) << part.toStdString();
    EXPECT_EQ(doc.zip.Method(part), ZIP_CM_STORE) << part.toStdString();
    // The checks above are EXPECTs, so a missing part still returns, as a null image, and fails
    // the later size check.
    return QImage::fromData(doc.zip.Data(part), "PNG");
}

TEST_F(WordLibrary, TemplateOnePutsEachTestUnderItsHeadings) {
    MultiRecord a;
    a.texts = {Q(u"青石岭隧道工程"), Q(u"锚杆无损检测"), Q(u"QSL-2024-017"),     Q(u"2024-05-12"),
               Q(u"2024-04-30"),     Q(u"第三合同段"),   Q(u"K12+340 左侧拱腰"), Q(u"中铁某局")};
    // Values chosen to show rounding: diameters print as whole millimetres (24.6 → 25, 22.4 → 22),
    // and lengths print to three decimals (12.3456 → 12.346, 0.1004 → 0.100).
    a.designDiameterMm = 24.6f;
    a.designLength = 4.5f;
    a.designExposedLength = 0.15f;
    a.designAnchorLength = 4.35f;
    a.testDiameterMm = 22.4f;
    a.totalLength = 12.3456f;
    a.exposedLength = 0.1004f;
    a.anchorLength = 4.2f;
    a.defectStart = {1.25f, 0.0f, 0.0f};
    a.defectEnd = {1.5f, 0.0f, 0.0f};
    a.compactnessPct = 87;
    a.qualityGrade = 1;
    a.boltType = 2;
    MultiRecord b;  // markup characters, an empty text, a line break inside a text
    b.texts = {Q(u"A&B <隧道>"), Q(u"\"引号\" 'x'"), QString(),  Q(u"2024-06-01"),
               Q(u"2024-05-20"), Q(u"标段\n二"),     Q(u"拱顶"), Q(u"  施工单位")};
    b.compactnessPct = 100;
    b.qualityGrade = 3;
    // Type -1 has no name and prints "—"; grade 3 prints "IV", which fails.
    b.boltType = -1;

    const std::u16string title = U16(Q(u"锚杆检测汇总表"));
    api().openMulti(title.c_str());
    WriteMulti(a);
    WriteMulti(b);
    api().enter();
    Close(Path(QStringLiteral("one.docx")));

    const Document doc(Path(QStringLiteral("one.docx")));
    ASSERT_TRUE(doc.zip.IsValid());
    ASSERT_EQ(doc.body.error, QString());
    ASSERT_EQ(doc.body.blocks.size(), 3u);  // title, table, the paragraph closing the table
    EXPECT_EQ(doc.body.blocks[0].style, QStringLiteral("Title"));
    EXPECT_EQ(doc.body.blocks[0].text, Q(u"锚杆检测汇总表"));
    const Block* table = FirstTable(doc.body);
    ASSERT_NE(table, nullptr);
    // Two heading rows plus two rows per test: 2 + 2 × 2 = 6.
    ASSERT_EQ(table->rows.size(), 2u + 2u * 2u);

    const QMap<QString, QString> expectA = {
        {Q(u"序号"), Q(u"1")},
        {Q(u"工程名称"), Q(u"青石岭隧道工程")},
        {Q(u"项目名称"), Q(u"锚杆无损检测")},
        {Q(u"文件编号"), Q(u"QSL-2024-017")},
        {Q(u"检测日期"), Q(u"2024-05-12")},
        {Q(u"安装日期"), Q(u"2024-04-30")},
        {Q(u"合同标段"), Q(u"第三合同段")},
        {Q(u"锚杆位置"), Q(u"K12+340 左侧拱腰")},
        {Q(u"施工单位"), Q(u"中铁某局")},
        {Q(u"设计Φ(mm)"), Q(u"25")},
        {Q(u"设计L(m)"), Q(u"4.500")},
        {Q(u"设计LO(m)"), Q(u"0.150")},
        {Q(u"设计Lr(m)"), Q(u"4.350")},
        {Q(u"检测Φ(mm)"), Q(u"22")},
        {Q(u"检测L(m)"), Q(u"12.346")},
        {Q(u"检测LO(m)"), Q(u"0.100")},
        {Q(u"检测Lr(m)"), Q(u"4.200")},
        {Q(u"缺陷范围(m)"), Q(u"1.250-1.500")},
        {Q(u"密实度(%)"), Q(u"87")},
        {Q(u"锚固质量等级"), Q(u"II")},
        {Q(u"锚杆类型"), Q(u"预应力锚杆")},
        {Q(u"密实度等级"), Q(u"—")},  // the 27 fields alone carry neither
        {Q(u"围岩等级"), Q(u"—")},
        {Q(u"评定"), Q(u"合格")},
    };
    // Grade 1 shows as II and type 2 as 预应力锚杆. Only the first defect slot is marked, giving one
    // range line.
    EXPECT_EQ(TableRecord(*table, 0), expectA);

    // Fields b leaves unset keep MultiRecord's defaults, so 3.0 prints as 3.000. Its all-zero
    // defect slots give an empty cell, and a text with a line break keeps it.
    QMap<QString, QString> expectB = {
        {Q(u"序号"), Q(u"2")},
        {Q(u"工程名称"), Q(u"A&B <隧道>")},
        {Q(u"项目名称"), Q(u"\"引号\" 'x'")},
        {Q(u"文件编号"), QString()},
        {Q(u"检测日期"), Q(u"2024-06-01")},
        {Q(u"安装日期"), Q(u"2024-05-20")},
        {Q(u"合同标段"), Q(u"标段\n二")},
        {Q(u"锚杆位置"), Q(u"拱顶")},
        {Q(u"施工单位"), Q(u"  施工单位")},
        {Q(u"设计Φ(mm)"), Q(u"25")},
        {Q(u"设计L(m)"), Q(u"3.000")},
        {Q(u"设计LO(m)"), Q(u"0.200")},
        {Q(u"设计Lr(m)"), Q(u"2.800")},
        {Q(u"检测Φ(mm)"), Q(u"25")},
        {Q(u"检测L(m)"), Q(u"3.000")},
        {Q(u"检测LO(m)"), Q(u"0.200")},
        {Q(u"检测Lr(m)"), Q(u"2.800")},
        {Q(u"缺陷范围(m)"), QString()},
        {Q(u"密实度(%)"), Q(u"100")},
        {Q(u"锚固质量等级"), Q(u"IV")},
        {Q(u"锚杆类型"), Q(u"—")},
        {Q(u"密实度等级"), Q(u"—")},
        {Q(u"围岩等级"), Q(u"—")},
        {Q(u"评定"), Q(u"不合格")},
    };
    EXPECT_EQ(TableRecord(*table, 1), expectB);
    // The title also reaches docProps/core.xml as dc:title.
    EXPECT_EQ(
        ElementText(doc.zip.Data(QStringLiteral("docProps/core.xml")), QStringLiteral("dc:title")),
        Q(u"锚杆检测汇总表"));
}

struct VerdictCase {
    int32_t boltType;
    int32_t qualityGrade;
    const char16_t* typeName;
    const char16_t* gradeName;
    const char16_t* verdict;
};

// Pre-stressed bolts (type 2) pass only with grade I or II; all others fail only with IV.
// Without a grade there is no verdict; a value not held shows as "—".
constexpr VerdictCase kVerdictCases[] = {
    {2, 0, u"预应力锚杆", u"I", u"合格"},
    {2, 1, u"预应力锚杆", u"II", u"合格"},
    {2, 2, u"预应力锚杆", u"III", u"不合格"},
    {2, 3, u"预应力锚杆", u"IV", u"不合格"},
    {2, 4, u"预应力锚杆", u"—", u"未评定"},
    {1, 0, u"全长粘结锚杆", u"I", u"合格"},
    {1, 1, u"全长粘结锚杆", u"II", u"合格"},
    {1, 2, u"全长粘结锚杆", u"III", u"合格"},
    {1, 3, u"全长粘结锚杆", u"IV", u"不合格"},
    {1, 7, u"全长粘结锚杆", u"—", u"未评定"},
    {-1, 0, u"—", u"I", u"合格"},
    {-1, 1, u"—", u"II", u"合格"},
    {-1, 2, u"—", u"III", u"合格"},
    {-1, 3, u"—", u"IV", u"不合格"},
    {0, 3, u"永久性锚杆", u"IV", u"不合格"},
    {3, 2, u"摩擦型锚杆", u"III", u"合格"},
    {4, 0, u"自钻式锚杆", u"I", u"合格"},
    {5, 3, u"中空锚杆", u"IV", u"不合格"},
    {6, 3, u"—", u"IV", u"不合格"},
    {-2, -1, u"—", u"—", u"未评定"},
};

TEST_F(WordLibrary, TemplateOneVerdictFollowsBoltTypeAndGrade) {
    // Opened without a title; only the table is checked here.
    api().openMulti(nullptr);
    for (const VerdictCase& c : kVerdictCases) {
        MultiRecord r;
        r.boltType = c.boltType;
        r.qualityGrade = c.qualityGrade;
        WriteMulti(r);
    }
    api().enter();
    Close(Path(QStringLiteral("verdicts.docx")));

    const Document doc(Path(QStringLiteral("verdicts.docx")));
    const Block* table = FirstTable(doc.body);
    ASSERT_NE(table, nullptr);
    // Twenty cases give 2 + 2 × 20 = 42 rows.
    ASSERT_EQ(table->rows.size(), 2u + 2u * std::size(kVerdictCases));
    for (size_t k = 0; k < std::size(kVerdictCases); ++k) {
        const VerdictCase& c = kVerdictCases[k];
        // SCOPED_TRACE tags each failure with the type and grade of the case that produced it.
        SCOPED_TRACE(testing::Message() << "type " << c.boltType << ", grade " << c.qualityGrade);
        const QMap<QString, QString> record = TableRecord(*table, static_cast<int>(k));
        EXPECT_EQ(record.value(Q(u"锚杆类型")), Q(c.typeName));
        EXPECT_EQ(record.value(Q(u"锚固质量等级")), Q(c.gradeName));
        EXPECT_EQ(record.value(Q(u"评定")), Q(c.verdict));
    }
}

// What the program does not know travels as NaN or -1 and is printed as "—"; a
// test never analysed says so instead of a verdict.
TEST_F(WordLibrary, TemplateOneShowsValuesNotHeldAsADash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MultiRecord never;
    never.designDiameterMm = nan;
    never.testDiameterMm = nan;
    // NaN sizes and -1 counts, plus a not-analysed status, stand for a test with no results.
    never.totalLength = never.exposedLength = never.anchorLength = nan;
    never.defectStart = {nan, nan, nan};
    never.defectEnd = {nan, nan, nan};
    never.compactnessPct = -1;
    never.qualityGrade = -1;
    never.status = MG_TEST_NOT_ANALYSED;
    api().openMulti(nullptr);
    WriteMulti(never);
    api().enter();
    Close(Path(QStringLiteral("never.docx")));
    const Document doc(Path(QStringLiteral("never.docx")));
    const Block* table = FirstTable(doc.body);
    ASSERT_NE(table, nullptr);
    const QMap<QString, QString> record = TableRecord(*table, 0);
    for (const char16_t* column : {u"设计Φ(mm)", u"检测Φ(mm)", u"检测L(m)", u"检测LO(m)",
                                   u"检测Lr(m)", u"密实度(%)", u"锚固质量等级"})
        EXPECT_EQ(record.value(Q(column)), Q(u"—")) << Q(column).toStdString();
    // Design values left at their defaults still print; here designLength's 3.0 gives 3.000.
    EXPECT_EQ(record.value(Q(u"设计L(m)")), Q(u"3.000"));
    // Unknown defect bounds leave the cell empty rather than printing "—".
    EXPECT_EQ(record.value(Q(u"缺陷范围(m)")), QString());
    // The not-analysed status replaces the verdict with 未分析.
    EXPECT_EQ(record.value(Q(u"评定")), Q(u"未分析"));
}

struct DefectCase {
    std::array<float, 3> start;
    std::array<float, 3> end;
    const char* text;
};

// A slot is listed when its start or end is non-zero, as start-end to three decimals. Slots are
// joined by "\n" in slot order, and a slot with both bounds zero is skipped; for example, start
// 2.5 with end 0 still gives "2.500-0.000".
constexpr DefectCase kDefectCases[] = {
    {{0, 0, 0}, {0, 0, 0}, ""},
    {{1.2f, 0, 0}, {1.5f, 0, 0}, "1.200-1.500"},
    {{0, 0, 0}, {0.8f, 0, 0}, "0.000-0.800"},                   // from the head
    {{0, 0, 2.5f}, {0, 0, 0}, "2.500-0.000"},                   // a start alone still marks one
    {{1, 0, 3}, {1.5f, 0, 3.25f}, "1.000-1.500\n3.000-3.250"},  // the unmarked one is left out
    {{0.5f, 1.75f, 2.125f}, {0.75f, 2, 2.5f}, "0.500-0.750\n1.750-2.000\n2.125-2.500"},
};

TEST_F(WordLibrary, TemplateOneListsEachMarkedDefectOnItsOwnLine) {
    api().openMulti(nullptr);
    for (const DefectCase& c : kDefectCases) {
        MultiRecord r;
        r.defectStart = c.start;
        r.defectEnd = c.end;
        WriteMulti(r);
    }
    api().enter();
    Close(Path(QStringLiteral("defects.docx")));

    const Document doc(Path(QStringLiteral("defects.docx")));
    const Block* table = FirstTable(doc.body);
    ASSERT_NE(table, nullptr);
    for (size_t k = 0; k < std::size(kDefectCases); ++k) {
        SCOPED_TRACE(kDefectCases[k].text);
        EXPECT_EQ(TableRecord(*table, static_cast<int>(k)).value(Q(u"缺陷范围(m)")),
                  QString::fromLatin1(kDefectCases[k].text));
    }
}

TEST_F(WordLibrary, TemplateTwoShowsEachTestWithItsPicture) {
    // Each picture is a single colour, so its centre pixel tells which test it belongs to.
    const QString red = WriteBmp(QStringLiteral("a.bmp"), 600, 400, Qt::red);
    const QString blue = WriteBmp(QStringLiteral("b.bmp"), 600, 400, Qt::blue);
    const std::u16string title = U16(Q(u"锚杆检测报告"));
    // Passed at open, but the test expects this file never to appear; only the path given to Close
    // is written.
    const std::u16string announced = U16(Path(QStringLiteral("announced.docx")));
    api().openTemplateTwo(title.c_str(), announced.c_str());
    WriteTemplateTwo(Q(u"MG-001"), Q(u"锚杆长度 3.000 m，密实度 90%，质量等级 I 级。"), Q(u"合格"),
                     red);
    WriteTemplateTwo(Q(u"MG-002"), Q(u"锚杆长度 2.400 m，密实度 60%。"), Q(u"不合格"), blue);
    api().enter();
    // A page picture drawn after enter becomes the document's last block and its third drawing.
    const TestBitmap page(208, 275);
    const WordBitmap view = page.View();
    api().drawBmp(&view);
    Close(Path(QStringLiteral("two.docx")));

    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("announced.docx"))));
    const Document doc(Path(QStringLiteral("two.docx")));
    ASSERT_TRUE(doc.zip.IsValid());
    ASSERT_EQ(doc.body.error, QString());
    // Ten blocks: the title; then for each test a heading, its sentence, its verdict and its
    // picture; then the page picture.
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("Title"), Q(u"锚杆检测报告")},
        {QStringLiteral("TestHeading"), Q(u"文件编号：MG-001")},
        {QStringLiteral("TestText"), Q(u"锚杆长度 3.000 m，密实度 90%，质量等级 I 级。")},
        {QStringLiteral("TestText"), Q(u"评定：合格")},
        {QStringLiteral("Picture"), QString()},
        {QStringLiteral("TestHeading"), Q(u"文件编号：MG-002")},
        {QStringLiteral("TestText"), Q(u"锚杆长度 2.400 m，密实度 60%。")},
        {QStringLiteral("TestText"), Q(u"评定：不合格")},
        {QStringLiteral("Picture"), QString()},
        {QStringLiteral("Picture"), QString()},
    };
    ASSERT_EQ(doc.body.blocks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.body.blocks[i].style, expected[i].first);
        EXPECT_EQ(doc.body.blocks[i].text, expected[i].second);
    }

    const qint64 textWidth = doc.body.textWidth * kEmuPerTwip;
    const std::pair<size_t, QRgb> testPictures[] = {{4, qRgb(255, 0, 0)}, {8, qRgb(0, 0, 255)}};
    for (const auto& [block, colour] : testPictures) {
        SCOPED_TRACE(block);
        ASSERT_EQ(doc.body.blocks[block].drawings.size(), 1u);
        const Drawing& d = doc.body.blocks[block].drawings[0];
        EXPECT_FALSE(doc.body.blocks[block].pageBreakBefore);
        // Two tests to a page: each picture under half the page's height.
        const Extent size = FitPicture(600, 400, textWidth, kHalfPagePictureHeightEmu);
        EXPECT_EQ(d.cx, size.cx);
        EXPECT_EQ(d.cy, size.cy);
        EXPECT_LT(d.cy, kTextHeight * kEmuPerTwip / 2);
        const QImage image = StoredPicture(doc, d);
        EXPECT_EQ(image.size(), QSize(600, 400));
        EXPECT_EQ(image.pixel(300, 200), colour);
    }
    // The page picture opens a new page, while the test pictures above did not.
    EXPECT_TRUE(doc.body.blocks[9].pageBreakBefore);

    // The sets collapse duplicates, so a reused relationship id or docPr id would leave fewer than
    // three.
    QSet<QString> relIds;
    QSet<QString> docPrIds;
    for (const Block& b : doc.body.blocks) {
        for (const Drawing& d : b.drawings) {
            relIds << d.relId;
            docPrIds << d.docPrId;
        }
    }
    EXPECT_EQ(relIds.size(), 3);
    EXPECT_EQ(docPrIds.size(), 3);
}

// A report as a lab issues it: the lines under the title, page numbers in the
// footer, 密实度等级 and 围岩等级 in the table, the program's verdict, a note.
TEST_F(WordLibrary, TheReportInfoPageNumbersAndExtraColumns) {
    // The extended entry points are checked before use, so a library without them fails here
    // instead of crashing on a call.
    ASSERT_TRUE(api().reportInfo && api().writeMultiEx && api().note && api().saveStatus);
    api().openMulti(U16(Q(u"锚杆检测报告")).c_str());
    // Held in locals because ReportInfo receives only pointers into these strings.
    const std::u16string unit = U16(Q(u"山城工程检测中心")), standard = U16(Q(u"JGJ/T 182-2009")),
                         number = U16(Q(u"R-2026-118")), date = U16(Q(u"2026-12-15"));
    const ReportInfo info{unit.c_str(), standard.c_str(), number.c_str(), date.c_str()};
    api().reportInfo(&info);
    MultiRecord r;
    r.compactnessPct = 85;
    r.qualityGrade = 1;
    const std::u16string verdict = U16(Q(u"未评定"));
    // The extra values 1 and 2 are expected to show as B and 三级. The given verdict text replaces
    // the one the library would derive; grade II with the default type 1 would otherwise pass.
    const MultiTestExtra extra{1, 2, verdict.c_str()};
    WriteMulti(r, &extra);
    api().note(U16(Q(u"检测 1 根，合格 0 根")).c_str());
    api().enter();
    Close(Path(QStringLiteral("lab.docx")));
    // Close must leave the saved status.
    EXPECT_EQ(api().saveStatus(), MG_SAVED);

    const Document doc(Path(QStringLiteral("lab.docx")));
    ASSERT_TRUE(doc.zip.IsValid());
    QStringList lines;
    for (const Block& b : doc.body.blocks) lines << b.text;
    for (const char16_t* line :
         {u"检测单位：山城工程检测中心", u"检测依据：JGJ/T 182-2009", u"报告编号：R-2026-118",
          u"签发日期：2026-12-15", u"检测 1 根，合格 0 根"})
        EXPECT_TRUE(lines.contains(Q(line))) << Q(line).toStdString();
    const Block* table = FirstTable(doc.body);
    ASSERT_NE(table, nullptr);
    const QMap<QString, QString> record = TableRecord(*table, 0);
    EXPECT_EQ(record.value(Q(u"密实度等级")), Q(u"B"));
    EXPECT_EQ(record.value(Q(u"围岩等级")), Q(u"三级"));
    EXPECT_EQ(record.value(Q(u"评定")), Q(u"未评定"));
    // The footer's page numbers come from the PAGE and NUMPAGES fields.
    const QByteArray footer = doc.zip.Data(QStringLiteral("word/footer1.xml"));
    EXPECT_TRUE(footer.contains("PAGE") && footer.contains("NUMPAGES"));
    // w:sz counts half-points, so 18 is a 9-point size.
    EXPECT_TRUE(doc.zip.Data(QStringLiteral("word/styles.xml")).contains("<w:sz w:val=\"18\"/>"));
}

TEST_F(WordLibrary, TemplateTwoPutsTwoTestsOnAPage) {
    const QString bmp = WriteBmp(QStringLiteral("a.bmp"), 600, 400, Qt::red);
    api().openTemplateTwo(U16(Q(u"报告")).c_str(), nullptr);
    for (int i = 0; i < 5; ++i) WriteTemplateTwo(QString::number(i), Q(u"句子"), Q(u"合格"), bmp);
    api().enter();
    Close(Path(QStringLiteral("pairs.docx")));
    const Document doc(Path(QStringLiteral("pairs.docx")));
    QList<bool> breaks;
    for (const Block& b : doc.body.blocks) {
        if (b.style == QStringLiteral("TestHeading")) breaks << b.pageBreakBefore;
    }
    // Two tests to a page, with the first pair on the title's page: tests 3 and 5 start new pages,
    // giving breaks false, false, true, false, true.
    EXPECT_EQ(breaks, (QList<bool>{false, false, true, false, true}));
}

TEST_F(WordLibrary, TemplateTwoMissingPictureGivesANote) {
    QFile garbage(Path(QStringLiteral("garbage.bmp")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // Starts with the BM signature but is not a bitmap.
    garbage.write("BM this is not a bitmap");
    garbage.close();
    const QString paths[] = {
        Path(QStringLiteral("never-written.bmp")),  // writing the BMP failed
        garbage.fileName(),                         // unreadable
        Path(QString()),                            // a folder
        QString(),                                  // no path at all
    };

    api().openTemplateTwo(nullptr, nullptr);
    for (const QString& path : paths) WriteTemplateTwo(Q(u"MG-9"), Q(u"句子"), Q(u"合格"), path);
    const TemplateTwoInfo info{nullptr, nullptr, nullptr};
    // All-null texts and a null path must still produce a block with an empty note instead of
    // failing.
    api().writeTemplateTwo(&info, nullptr);
    api().enter();
    Close(Path(QStringLiteral("notes.docx")));

    const Document doc(Path(QStringLiteral("notes.docx")));
    ASSERT_EQ(doc.body.error, QString());
    QStringList notes;
    for (const Block& b : doc.body.blocks) {
        EXPECT_TRUE(b.drawings.empty());
        if (b.style == QStringLiteral("PictureNote")) notes << b.text;
    }
    QStringList expected;
    // Each note is the fixed text around the path as given; an empty path gives an empty slot.
    for (const QString& path : paths) expected << Q(u"（图片缺失：%1）").arg(path);
    expected << Q(u"（图片缺失：）");
    EXPECT_EQ(notes, expected);
    // With no picture read, nothing may be stored under word/media/.
    for (const QString& name : doc.zip.Names())
        EXPECT_FALSE(name.startsWith(QStringLiteral("word/media/")));
}

TEST_F(WordLibrary, PagePicturesFillAPageEachAndKeepTheirPixels) {
    struct Page {
        TestBitmap bitmap;
        bool fillsWidth;
    };
    // Padding exercises the row stride, and each page's own blue value keeps the pages' pixels
    // apart.
    const Page pages[] = {
        {TestBitmap(208, 275, 3, 10), true},  // the page pictures' shape, padded rows
        {TestBitmap(400, 100, 0, 20), true},
        {TestBitmap(100, 900, 1, 30), false},  // too tall to fill the width
    };
    api().openMulti(nullptr);
    // One default test gives the document a table before the page pictures.
    WriteMulti(MultiRecord{});
    api().enter();
    for (const Page& p : pages) {
        const WordBitmap view = p.bitmap.View();
        api().drawBmp(&view);
    }
    Close(Path(QStringLiteral("pages.docx")));

    const Document doc(Path(QStringLiteral("pages.docx")));
    ASSERT_EQ(doc.body.error, QString());
    // 11906 × 16838 twips is an A4 page.
    EXPECT_EQ(doc.body.pageWidth, 11906);
    EXPECT_EQ(doc.body.pageHeight, 16838);
    const qint64 maxCx = doc.body.textWidth * kEmuPerTwip;
    const qint64 maxCy = doc.body.textHeight * kEmuPerTwip;
    std::vector<const Block*> pictures;
    for (const Block& b : doc.body.blocks) {
        if (!b.drawings.empty()) pictures.push_back(&b);
    }
    ASSERT_EQ(pictures.size(), std::size(pages));
    QSet<QString> relIds;
    QSet<QString> docPrIds;
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        const TestBitmap& bitmap = pages[i].bitmap;
        EXPECT_TRUE(pictures[i]->pageBreakBefore);
        ASSERT_EQ(pictures[i]->drawings.size(), 1u);
        const Drawing& d = pictures[i]->drawings[0];
        relIds << d.relId;
        docPrIds << d.docPrId;
        // Width may reach the text width, but height must stay strictly under the text height.
        EXPECT_LE(d.cx, maxCx);
        EXPECT_LT(d.cy, maxCy);
        if (pages[i].fillsWidth) {
            EXPECT_EQ(d.cx, maxCx);
        }
        // The aspect ratio is kept to within rounding.
        EXPECT_LE(std::abs(d.cx * bitmap.height - d.cy * bitmap.width),
                  std::max(bitmap.width, bitmap.height));

        const QImage image = StoredPicture(doc, d);
        ASSERT_EQ(image.size(), QSize(bitmap.width, bitmap.height));
        // Every pixel is compared with the source as read through its stride, so padding leaking
        // in, a flip or a shift counts as wrong.
        int wrong = 0;
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) wrong += image.pixel(x, y) != bitmap.Pixel(x, y);
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(relIds.size(), 3);
    EXPECT_EQ(docPrIds.size(), 3);
}

}  // namespace
}  // namespace ankora::wordlib::test
