#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/TempFiles.h"
#include "mgsynth/SynthTest.h"
#include "record/PlatformFile.h"
#include "record/SafeWrite.h"
#include "record/TestDate.h"
#include "report/ProjectInfo.h"
#include "report/ReportSettings.h"

namespace ankora {
namespace {

TEST(ReportSettings, StartValuesAndThePerPageMapping) {
    const ReportSettings s;
    EXPECT_EQ(s.testsPerPage, 8);
    EXPECT_EQ(s.instrumentModel, QStringLiteral("KX-7DB"));
    EXPECT_EQ(s.boltTypeNames[2], QStringLiteral("预应力锚杆"));
    EXPECT_EQ(s.rockGradeNames[5], QStringLiteral("六级"));
    EXPECT_EQ(s.printListReady, 0);
    const std::pair<int, int> pairs[] = {{0, 1},  {1, 4},  {2, 6},  {3, 8},
                                         {4, 10}, {5, 12}, {6, 14}, {7, 16}};
    for (const auto& [index, perPage] : pairs) {
        EXPECT_EQ(PerPageFromIndex(index), perPage);
        EXPECT_EQ(PerPageIndex(perPage), index);
    }
}

TEST(ReportSettings, ThePrintListKeepsItsFolder) {
    ReportSettings s;
    s.SetPrintList(QStringLiteral("/site/a"), {QStringLiteral("A01.mg")});
    EXPECT_EQ(s.printListReady, 1);
    EXPECT_EQ(s.PrintPath(0), QStringLiteral("/site/a/A01.mg"));
    s.SetPrintList(QStringLiteral("/site/a"), {});
    EXPECT_EQ(s.printListReady, 0);
}

TestFile WithoutBlock() {
    TestFile f;
    f.data.projectName = QStringLiteral("青石岭");
    f.data.fileNumber = QStringLiteral("A07");
    f.data.instrBoltLength = 4.5f;
    f.data.boltType = 3;  // left by an earlier file
    LocalMidnight(2026, 11, 20, f.data.testDate);
    return f;
}

TEST(ProjectFields, AFileWithoutABlockShowsTheInstrumentsValues) {
    ReportSettings s;
    s.rememberedInfo[0] = QStringLiteral("记住的标题");
    s.rememberedInfo[2] = QStringLiteral("not used");
    const TestFile f = WithoutBlock();
    const ProjectFields plain = FillProjectFields(f, s, false);
    EXPECT_EQ(plain.texts[0], QStringLiteral("单根锚杆检测结果表"));
    EXPECT_EQ(plain.texts[2], QStringLiteral("青石岭"));
    EXPECT_EQ(plain.texts[3], QStringLiteral("A07"));
    EXPECT_EQ(plain.texts[7], QStringLiteral("2026-11-20"));
    EXPECT_EQ(plain.designLength, QStringLiteral("4.500"));
    EXPECT_TRUE(plain.texts[1].isEmpty());
    EXPECT_EQ(plain.boltType, 3);  // the dialog's starting value

    const ProjectFields remembered = FillProjectFields(f, s, true);
    EXPECT_EQ(remembered.texts[0], QStringLiteral("记住的标题"));
    EXPECT_EQ(remembered.texts[2], QStringLiteral("青石岭"));  // item and number stay the file's
    EXPECT_TRUE(remembered.texts[7].isEmpty());                // the remembered date, empty here

    const ProjectFields fresh = FreshProjectFields(f);
    EXPECT_EQ(fresh.boltType, -1);
    EXPECT_EQ(fresh.rockGrade, -1);
    EXPECT_EQ(fresh.designDiameter, QStringLiteral("0"));
}

TEST(BatchSaveBlock, EachFileKeepsItsOwnNumberAndBoltLength) {
    ProjectFields typed;
    typed.texts[3] = QStringLiteral("typed");
    typed.designLength = QStringLiteral("6.25 m");
    const struct {
        int32_t infoValid;
        const char* info3;
        const char* fileNumber;
        float instrBoltLength;
        const char* number;
        float length;
    } cases[] = {
        {1, "block", "instr", 3.0f, "block", 3.0f},
        {0, "stale", "instr", 3.0f, "instr", 3.0f},
        {1, "block", "", 0.0f, "typed", 6.25f},
        {0, "stale", "", 2.0f, "typed", 2.0f},
    };
    for (const auto& c : cases) {
        TestFile f;
        f.data.infoValid = c.infoValid;
        f.info[3] = QString::fromLatin1(c.info3);
        f.data.fileNumber = QString::fromLatin1(c.fileNumber);
        f.data.instrBoltLength = c.instrBoltLength;
        const InfoBlock b = BatchSaveBlock(typed, f);
        EXPECT_EQ(b.info[3], QString::fromLatin1(c.number)) << c.info3 << c.fileNumber;
        EXPECT_EQ(b.designLength, c.length);
    }
    EXPECT_EQ(SingleSaveBlock(typed).designLength, 6.25f);
    typed.designLength = QStringLiteral("abc");
    EXPECT_EQ(SingleSaveBlock(typed).designLength, 0.0f);  // not a number: 0
}

TEST(BatchSaveBlock, EachBoltKeepsItsPositionAndTestDateUnlessItIsTheShownOne) {
    ProjectFields typed;
    typed.texts[4] = QStringLiteral("typed position");
    typed.texts[7] = QStringLiteral("2030-01-01");
    const struct {
        int32_t infoValid;
        const char* position;  // the block's
        const char* date;      // the block's
        bool shown;
        const char* expectedPosition;
        const char* expectedDate;
    } cases[] = {
        {1, "K1", "2026-12-01", false, "K1", "2026-12-01"},
        {1, "", "", false, "typed position", "2026-11-20"},  // the instrument's date
        {0, "stale", "stale", false, "typed position", "2026-11-20"},
        {1, "K1", "2026-12-01", true, "typed position", "2030-01-01"},
    };
    for (const auto& c : cases) {
        TestFile f = WithoutBlock();  // tested 2026-11-20
        f.data.infoValid = c.infoValid;
        f.info[4] = QString::fromUtf8(c.position);
        f.info[7] = QString::fromUtf8(c.date);
        const InfoBlock b = BatchSaveBlock(typed, f, c.shown);
        EXPECT_EQ(b.info[4], QString::fromUtf8(c.expectedPosition)) << c.position << c.shown;
        EXPECT_EQ(b.info[7], QString::fromUtf8(c.expectedDate)) << c.date << c.shown;
    }
}

TEST(SaveBatch, StopsAtAFileAnotherProgramIsWritingAndLeavesItWhole) {
    SetWriteLockWaitForTests(0);
    QTemporaryDir dir;
    const QStringList names = {QStringLiteral("1.mg"), QStringLiteral("2.mg"),
                               QStringLiteral("3.mg")};
    for (const QString& n : names)
        ASSERT_TRUE(test::WriteFile(dir.filePath(n), synth::SynthesiseFile({})));
    const QByteArray second = test::Slurp(dir.filePath(names[1]));
    ProjectFields fields;
    fields.texts[0] = QStringLiteral("标题");
    TestFile record;
    {
        FileLock other;
        ASSERT_EQ(other.Lock(dir.filePath(names[1]), 0), FileLock::Result::Locked);
        const BatchResult r = SaveBatch(dir.path(), names, fields, record);
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(r.stoppedAt, names[1]);
        EXPECT_EQ(r.reason, FileBusyMessage());
        EXPECT_EQ(r.written, QStringList{names[0]});
    }
    EXPECT_EQ(test::Slurp(dir.filePath(names[1])), second);
    TestFile third;
    ASSERT_TRUE(third.Read(dir.filePath(names[2])));
    EXPECT_EQ(third.data.infoValid, 0);
    EXPECT_EQ(SaveBatch(dir.path(), names, fields, record).written, names);
    SetWriteLockWaitForTests(-1);
}

TEST(SavedMessage, NamesTheFilesThatCouldNotBeRead) {
    EXPECT_EQ(SavedMessage({}), QStringLiteral("已保存！"));
    EXPECT_EQ(SavedMessage({QStringLiteral("a.mg"), QStringLiteral("b.mg")}),
              QStringLiteral("已保存！\n以下文件无法读取，未保存：\na.mg\nb.mg"));
}

}  // namespace
}  // namespace ankora
