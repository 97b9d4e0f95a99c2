#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/RibbonBar.h"
#include "common/AppFixture.h"
#include "common/FakePrompter.h"
#include "common/TempFiles.h"
#include "mgsynth/MgBuilder.h"
#include "mgsynth/SynthTest.h"
#include "record/ByteBuffer.h"
#include "record/MgLayout.h"
#include "report/ReportSettings.h"
#include "report/ReportSettingsDialog.h"

namespace ankora::test {
namespace {

// A folder of tests: two with a project block, two without, names in mixed case.
class PrintSet : public ::testing::Test {
protected:
    void SetUp() override {
        folder = dir.path();
        synth::SynthOptions block, plain;
        block.withInfoBlock = true;
        block.withAnalysis = true;
        block.fileNumber = QStringLiteral("B-01");
        Make(QStringLiteral("a01.mg"), block);
        plain.fileNumber = QStringLiteral("N-02");
        plain.projectName = QStringLiteral("青石岭");
        Make(QStringLiteral("B02.mg"), plain);
        plain.fileNumber = QStringLiteral("N-03");
        Make(QStringLiteral("c03.mg"), plain);
        Make(QStringLiteral("D04.mg"), block);
        current.Read(Path(QStringLiteral("a01.mg")));
    }
    QString Path(const QString& name) const { return folder + QLatin1Char('/') + name; }
    void Make(const QString& name, const synth::SynthOptions& o) {
        ASSERT_TRUE(WriteFile(Path(name), synth::SynthesiseFile(o)));
    }
    std::unique_ptr<ReportSettingsDialog> Open(const QString& currentName) {
        return std::make_unique<ReportSettingsDialog>(
            nullptr,
            ReportSettingsDialog::Context{settings,
                                          current,
                                          Path(currentName),
                                          folder,
                                          0,
                                          {QStringLiteral("c03.mg"), QStringLiteral("a01.mg"),
                                           QStringLiteral("D04.mg"), QStringLiteral("B02.mg")},
                                          prompter});
    }
    void Select(ReportSettingsDialog& d, const QString& name) {
        for (int i = 0; i < d.FileList()->count(); ++i) {
            if (d.FileList()->item(i)->text() == name) d.FileList()->setCurrentRow(i);
        }
    }

    QTemporaryDir dir;
    QString folder;
    ReportSettings settings;
    TestFile current;
    FakePrompter prompter;
};

TEST_F(PrintSet, OpensWithTheDefaultsAndTheCurrentFilePreselectedIgnoringCase) {
    settings.SetPrintList(folder, {QStringLiteral("old.mg")});
    auto d = Open(QStringLiteral("A01.MG"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("打印设置"));
    EXPECT_EQ(d->Combo(1051)->currentText(), QStringLiteral("8"));
    EXPECT_EQ(d->Combo(1025)->currentText(), QStringLiteral("JGJ/T 182-2009"));
    EXPECT_EQ(d->Combo(1061)->currentText(), QStringLiteral("模板一"));
    EXPECT_EQ(d->Combo(1048)->currentText(), QStringLiteral("A >=90%"));
    EXPECT_EQ(d->Edit(1022)->text(), QStringLiteral("KX-7DB"));
    QStringList ticked;
    for (const int id : ReportSettingsDialog::kOptionIds) {
        if (d->Check(id)->isChecked()) ticked << d->Check(id)->text();
    }
    EXPECT_EQ(ticked, (QStringList{"工程名称", "项目名称", "文件编号", "检测时间", "长度参数",
                                   "密实度参数"}));
    QStringList listed;
    for (int i = 0; i < d->FileList()->count(); ++i) {
        listed << d->FileList()->item(i)->text();
        EXPECT_EQ(d->FileList()->item(i)->checkState(), Qt::Checked);
    }
    EXPECT_EQ(listed, (QStringList{"a01.mg", "B02.mg", "c03.mg", "D04.mg"}));
    EXPECT_EQ(d->FileList()->currentRow(), 0);
    EXPECT_EQ(d->CurrentFileLabel()->text(), QStringLiteral("a01.mg"));
    EXPECT_TRUE(d->Check(1021)->isChecked());
    EXPECT_TRUE(d->Check(1044)->isChecked());
    // Cancel keeps the report that was prepared before.
    d->reject();
    EXPECT_EQ(settings.printList, QStringList{QStringLiteral("old.mg")});
    EXPECT_EQ(settings.printListReady, 1);
}

TEST_F(PrintSet, PerPageEnablesTheOptionsAndOkStoresEverything) {
    auto d = Open(QStringLiteral("a01.mg"));
    d->Combo(1051)->setCurrentIndex(0);  // 1 per page
    for (const int id : ReportSettingsDialog::kOptionIds) EXPECT_FALSE(d->Check(id)->isEnabled());
    d->Combo(1051)->setCurrentIndex(1);
    for (const int id : ReportSettingsDialog::kOptionIds) EXPECT_TRUE(d->Check(id)->isEnabled());
    d->Check(1038)->setChecked(true);
    d->Combo(1025)->setCurrentIndex(1);
    d->Combo(1061)->setCurrentIndex(1);
    d->Combo(1048)->setCurrentIndex(2);
    d->FileList()->item(2)->setCheckState(Qt::Unchecked);
    d->OnOK();
    EXPECT_EQ(settings.testsPerPage, 4);
    EXPECT_EQ(settings.standardIndex, 1);
    EXPECT_EQ(settings.reportTemplate, 1);
    EXPECT_EQ(settings.designCompactness, 2);
    EXPECT_EQ(settings.showDefects, 1);
    EXPECT_EQ(settings.printList, (QStringList{"a01.mg", "B02.mg", "D04.mg"}));
    EXPECT_EQ(settings.printFolder, folder);
    EXPECT_EQ(settings.printListReady, 1);

    for (const auto& [index, perPage] : {std::pair{0, 1}, {3, 8}, {7, 16}}) {
        auto again = Open(QStringLiteral("a01.mg"));
        again->Combo(1051)->setCurrentIndex(index);
        again->Check(1021)->setChecked(false);
        again->OnSelectAll();  // nothing ticked: no print list
        again->OnOK();
        EXPECT_EQ(settings.testsPerPage, perPage);
        EXPECT_EQ(settings.printListReady, 0);
    }
}

TEST_F(PrintSet, RememberedTextsFillAFileWithoutABlockOnlyAfterASaveWithTheBoxTicked) {
    auto d = Open(QStringLiteral("a01.mg"));
    Select(*d, QStringLiteral("B02.mg"));  // before any save: nothing remembered
    EXPECT_EQ(d->Edit(1026)->text(), QStringLiteral("单根锚杆检测结果表"));
    EXPECT_EQ(d->Edit(1015)->text(), QStringLiteral("青石岭"));
    EXPECT_EQ(d->Edit(1019)->text(), QStringLiteral("N-02"));
    EXPECT_TRUE(d->Edit(1045)->text().isEmpty());

    Select(*d, QStringLiteral("a01.mg"));
    d->Edit(1026)->setText(QStringLiteral("锚杆检测报告"));
    d->Edit(1045)->setText(QStringLiteral("北坡隧道"));
    d->Edit(1023)->setText(QStringLiteral("检测中心"));
    d->OnSaveSingle();
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("已保存！"));
    Select(*d, QStringLiteral("c03.mg"));
    EXPECT_EQ(d->Edit(1026)->text(), QStringLiteral("锚杆检测报告"));
    EXPECT_EQ(d->Edit(1045)->text(), QStringLiteral("北坡隧道"));
    EXPECT_EQ(d->Edit(1023)->text(), QStringLiteral("检测中心"));
    EXPECT_EQ(d->Edit(1019)->text(), QStringLiteral("N-03"));  // the file's own

    // With the box unticked at the save, nothing is remembered any more.
    auto e = Open(QStringLiteral("a01.mg"));
    settings.rememberedInfo = {};
    e->Check(1044)->setChecked(false);
    e->OnSaveSingle();
    Select(*e, QStringLiteral("c03.mg"));
    EXPECT_EQ(e->Edit(1026)->text(), QStringLiteral("单根锚杆检测结果表"));
}

TEST_F(PrintSet, AFileWithABadDateLeavesTheFieldsAsTheyWere) {
    QFile f(Path(QStringLiteral("c03.mg")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(mg::kNames);
    f.write(QByteArray(40, '\0'));  // no names, and a date of 0-0-0
    f.close();
    auto d = Open(QStringLiteral("a01.mg"));
    Select(*d, QStringLiteral("B02.mg"));
    Select(*d, QStringLiteral("c03.mg"));
    EXPECT_EQ(d->Edit(1019)->text(), QStringLiteral("N-02"));  // B02's, not a half-read record
    EXPECT_EQ(d->Edit(1015)->text(), QStringLiteral("青石岭"));
    d->OnSaveSingle();
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("无法创建文件"));
}

TEST_F(PrintSet, BatchStopsAtAFileItCannotWriteAndLeavesTheRestAlone) {
    auto d = Open(QStringLiteral("a01.mg"));
    d->FileList()->item(3)->setCheckState(Qt::Unchecked);  // a01, B02, c03 ticked
    QFile::setPermissions(Path(QStringLiteral("B02.mg")), QFile::ReadOwner);
    const QByteArray third = Slurp(Path(QStringLiteral("c03.mg")));
    d->Edit(1045)->setText(QStringLiteral("批量工程"));
    prompter.confirmAnswers = {true};
    d->OnSaveBatch();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("无法创建文件"));
    TestFile first;
    ASSERT_TRUE(first.Read(Path(QStringLiteral("a01.mg"))));
    EXPECT_EQ(first.info[1], QStringLiteral("批量工程"));
    EXPECT_EQ(Slurp(Path(QStringLiteral("c03.mg"))), third);
}

TEST_F(PrintSet, BatchGoesOnPastAFileItCannotReadAndSaysSo) {
    QFile(Path(QStringLiteral("B02.mg"))).resize(0);  // exists, cannot be read
    auto d = Open(QStringLiteral("a01.mg"));
    prompter.confirmAnswers = {true};
    d->OnSaveBatch();
    EXPECT_EQ(prompter.LastMessage(),
              QStringLiteral("已保存！\n以下文件无法读取，未保存：\nB02.mg"));
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("B02.mg"))).size(), 0);
    TestFile last;
    ASSERT_TRUE(last.Read(Path(QStringLiteral("D04.mg"))));
    EXPECT_EQ(last.data.infoValid, 1);
}

TEST_F(PrintSet, SingleSaveAfterABatchWritesAtTheShownFilesBlock) {
    auto d = Open(QStringLiteral("a01.mg"));
    Select(*d, QStringLiteral("B02.mg"));  // no block yet
    prompter.confirmAnswers = {true};
    d->OnSaveBatch();  // ends with D04 in the dialog's record
    TestFile b02;
    ASSERT_TRUE(b02.Read(Path(QStringLiteral("B02.mg"))));
    const int32_t pos = b02.data.infoBlockPos;
    const qint64 size = QFileInfo(Path(QStringLiteral("B02.mg"))).size();
    d->Edit(1026)->setText(QStringLiteral("再次保存"));
    d->OnSaveSingle();
    ASSERT_TRUE(b02.Read(Path(QStringLiteral("B02.mg"))));
    EXPECT_EQ(b02.data.infoBlockPos, pos);
    EXPECT_EQ(b02.info[0], QStringLiteral("再次保存"));
    EXPECT_LE(QFileInfo(Path(QStringLiteral("B02.mg"))).size(), size + 64);
}

TEST_F(PrintSet, BatchKeepsEachBoltsPositionAndDateAndAsksFirst) {
    synth::SynthOptions plain;
    plain.fileNumber = QStringLiteral("N-02");
    plain.month = 12;
    plain.day = 1;
    Make(QStringLiteral("B02.mg"), plain);  // tested on 2026-12-01, no block
    auto d = Open(QStringLiteral("a01.mg"));
    Select(*d, QStringLiteral("D04.mg"));
    d->Edit(1057)->setText(QStringLiteral("D段"));
    ASSERT_TRUE(d->OnSaveSingle());
    Select(*d, QStringLiteral("a01.mg"));
    d->Edit(1057)->setText(QStringLiteral("a段"));
    d->Edit(1017)->setText(QStringLiteral("2026-01-05"));
    d->Edit(1045)->setText(QStringLiteral("批量工程"));

    const QByteArray d04 = Slurp(Path(QStringLiteral("D04.mg")));
    prompter.confirmAnswers = {false};
    d->OnSaveBatch();
    ASSERT_EQ(prompter.questions.size(), 1u);
    const QString asked = prompter.questions[0];
    EXPECT_TRUE(asked.startsWith(QStringLiteral("批量保存到 4 个文件"))) << asked.toStdString();
    // a01 is shown and takes the typed values; B02 and c03 have no position of their own.
    EXPECT_TRUE(asked.contains(QStringLiteral("锚杆位置写入 3 个文件，其余 1 个保留各自的值")));
    EXPECT_TRUE(asked.contains(QStringLiteral("检测日期写入 1 个文件，其余 3 个保留各自的值")));
    EXPECT_EQ(Slurp(Path(QStringLiteral("D04.mg"))), d04);  // answered 取消: nothing written

    prompter.confirmAnswers = {true};
    d->OnSaveBatch();
    const struct {
        const char* name;
        const char16_t* position;
        const char16_t* date;
    } expected[] = {
        {"a01.mg", u"a段", u"2026-01-05"},
        {"B02.mg", u"a段", u"2026-12-01"},
        {"c03.mg", u"a段", u"2026-11-20"},
        {"D04.mg", u"D段", u"2026-11-20"},
    };
    for (const auto& e : expected) {
        TestFile f;
        ASSERT_TRUE(f.Read(Path(QString::fromLatin1(e.name)))) << e.name;
        EXPECT_EQ(f.info[1], QStringLiteral("批量工程")) << e.name;
        EXPECT_EQ(f.info[4], QString::fromUtf16(e.position)) << e.name;
        EXPECT_EQ(f.info[7], QString::fromUtf16(e.date)) << e.name;
    }
}

TEST_F(PrintSet, LongFieldsShowTheirStart) {
    auto d = Open(QStringLiteral("a01.mg"));
    d->show();
    for (const int id : {1026, 1045, 1056, 1023}) {
        d->Edit(id)->setText(QString(80, QLatin1Char('x')));
    }
    ASSERT_TRUE(d->OnSaveSingle());
    Select(*d, QStringLiteral("B02.mg"));
    Select(*d, QStringLiteral("a01.mg"));
    for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
        EXPECT_EQ(e->cursorPosition(), 0) << e->objectName().toStdString();
    }
}

TEST_F(PrintSet, EnterMovesOnAndTypedFieldsAreNotLostWithoutAsking) {
    auto d = Open(QStringLiteral("a01.mg"));
    d->show();
    QLineEdit* name = d->Edit(1045);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("North-2"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);  // not accepted by Enter
    EXPECT_NE(d->focusWidget(), name);
    EXPECT_EQ(name->text(), QStringLiteral("North-2"));

    // OK over typed, unsaved fields asks; 取消 stays, 保存 writes the shown file.
    prompter.saveChoices = {Prompter::SaveChoice::Cancel};
    d->OnOK();
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(d->isVisible());
    // Choosing another file asks too; 取消 keeps the file and its typed fields.
    prompter.saveChoices = {Prompter::SaveChoice::Cancel};
    Select(*d, QStringLiteral("c03.mg"));
    EXPECT_EQ(d->CurrentFileLabel()->text(), QStringLiteral("a01.mg"));
    EXPECT_EQ(name->text(), QStringLiteral("North-2"));
    prompter.saveChoices = {Prompter::SaveChoice::Save};
    d->OnOK();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    TestFile a01;
    ASSERT_TRUE(a01.Read(Path(QStringLiteral("a01.mg"))));
    EXPECT_EQ(a01.info[1], QStringLiteral("North-2"));
}

// End to end: the frame's command, the window's own record untouched.
class PrintSetWindow : public AppFixture {};

TEST_F(PrintSetWindow, TheCommandOpensTheDialogAndTheWindowKeepsItsTest) {
    EXPECT_FALSE(frame->Ribbon()->Action(ID_FILE_PRINT_SETUP)->isEnabled());
    synth::SynthOptions a, b;
    a.bodySpeed = 5000;
    b.bodySpeed = 5300;
    b.withInfoBlock = true;
    const QString pathA = Synth(QStringLiteral("A.mg"), a);
    Synth(QStringLiteral("B.mg"), b);
    ASSERT_TRUE(frame->OpenDocument(pathA));
    EXPECT_TRUE(frame->Ribbon()->Action(ID_FILE_PRINT_SETUP)->isEnabled());
    EXPECT_FALSE(frame->Ribbon()->Action(ID_FILE_PRINT)->isEnabled());

    prompter.dialogAnswers.push_back([](QDialog& dlg) {
        auto& d = static_cast<ReportSettingsDialog&>(dlg);
        d.FileList()->setCurrentRow(1);  // B.mg, read into the dialog's own record
        d.OnOK();
        return d.result();
    });
    QTest::keyClick(View(0), Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(prompter.dialogTitles.size(), 1u);
    EXPECT_EQ(frame->Report().printList, (QStringList{"A.mg", "B.mg"}));
    EXPECT_EQ(S().Current().data.instrBodySpeed, 5000);  // still the test on screen
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_WORD_EXPORT})
        EXPECT_TRUE(frame->Ribbon()->Action(id)->isEnabled());

    prompter.dialogAnswers.push_back([](QDialog&) { return QDialog::Rejected; });
    frame->OnCommand(ID_FILE_PRINT_SETUP);
    // Cancelled: the report prepared before is still there.
    EXPECT_EQ(frame->Report().printList, (QStringList{"A.mg", "B.mg"}));
    EXPECT_TRUE(frame->Ribbon()->Action(ID_FILE_PRINT)->isEnabled());
}

}  // namespace
}  // namespace ankora::test
