#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/MainWindow.h"
#include "app/RecentFileList.h"
#include "app/RibbonBar.h"
#include "browser/FileTree.h"
#include "browser/FolderListing.h"
#include "browser/RenameDialog.h"
#include "common/AppFixture.h"
#include "eval/EvaluationPanel.h"
#include "record/AnalysisWriter.h"
#include "record/ByteBuffer.h"
#include "record/MgLayout.h"
#include "record/SafeWrite.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace ankora::test {
namespace {

// A folder of tests: two analysed, one unreadable, names in mixed case.
class Browser : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        folder = dir.filePath(QStringLiteral("site"));
        QDir().mkpath(folder);
        synth::SynthOptions plain, analysed;
        analysed.withAnalysis = true;
        Make(QStringLiteral("b02.mg"), plain);
        Make(QStringLiteral("A01.mg"), analysed);
        Make(QStringLiteral("a03.mg"), plain);
        Make(QStringLiteral("C04.mg"), analysed);
        QFile(JoinPath(folder, QStringLiteral("broken.mg"))).open(QIODevice::WriteOnly);  // empty
        QFile(JoinPath(folder, QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    }
    QString Make(const QString& name, const synth::SynthOptions& o) {
        const QString path = JoinPath(folder, name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(synth::SynthesiseFile(o));
        return path;
    }
    QTreeWidgetItem* Root() const { return Tree()->topLevelItem(0); }
    QTreeWidget* Tree() const { return frame->Tree()->Tree(); }
    QStringList Children() const {
        QStringList names;
        for (int i = 0; i < Root()->childCount(); ++i) names << Root()->child(i)->text(0);
        return names;
    }
    QTreeWidgetItem* Child(const QString& name) const {
        for (int i = 0; i < Root()->childCount(); ++i) {
            if (Root()->child(i)->text(0) == name) return Root()->child(i);
        }
        return nullptr;
    }
    bool Marked(const QString& name) const {
        return Child(name)->data(0, FileTree::kAnalysedRole).toBool();
    }
    void ClickLabel(QTreeWidgetItem* item, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Tree()->viewport(), button, {},
                          frame->Tree()->Tree()->LabelRect(item).center());
        Settle();
    }
    QString folder;
};

TEST_F(Browser, OpenFillsTheTreeWithMarksAndSelection) {
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);  // empty until a file is opened
    OpenWithDialog(JoinPath(folder, QStringLiteral("a03.mg")));
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->text(0), QStringLiteral("site"));
    EXPECT_EQ(Children(), (QStringList{"A01.mg", "a03.mg", "b02.mg", "broken.mg", "C04.mg"}));
    EXPECT_TRUE(Marked(QStringLiteral("A01.mg")));
    EXPECT_TRUE(Marked(QStringLiteral("C04.mg")));
    EXPECT_FALSE(Marked(QStringLiteral("b02.mg")));
    EXPECT_FALSE(Marked(QStringLiteral("broken.mg")));
    EXPECT_EQ(Tree()->currentItem(), Child(QStringLiteral("a03.mg")));
    EXPECT_TRUE(Root()->isExpanded());

    // A path that differs only in case selects nothing.
    frame->Tree()->SetFolderAndPath(folder, JoinPath(folder, QStringLiteral("A03.mg")));
    EXPECT_EQ(Tree()->currentItem(), nullptr);
}

TEST_F(Browser, OpeningSavingAndCopyingTouchOnlyTheirItems) {
    OpenWithDialog(JoinPath(folder, QStringLiteral("a03.mg")));
    QTreeWidgetItem* a01 = Child(QStringLiteral("A01.mg"));
    // Another file of the same folder: the tree stays, the selection moves.
    OpenWithDialog(JoinPath(folder, QStringLiteral("b02.mg")));
    EXPECT_EQ(Child(QStringLiteral("A01.mg")), a01);
    EXPECT_EQ(Tree()->currentItem(), Child(QStringLiteral("b02.mg")));

    // Saving under a new name adds that item in its place, marked.
    prompter.saveAnswers.push_back(JoinPath(folder, QStringLiteral("B03.mg")));
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(Child(QStringLiteral("A01.mg")), a01);
    EXPECT_EQ(Children(),
              (QStringList{"A01.mg", "a03.mg", "b02.mg", "B03.mg", "broken.mg", "C04.mg"}));
    EXPECT_TRUE(Marked(QStringLiteral("B03.mg")));

    // Files copied in or removed outside the program, once the folder changed.
    QFile::copy(JoinPath(folder, QStringLiteral("A01.mg")),
                JoinPath(folder, QStringLiteral("Z9.mg")));
    QFile::remove(JoinPath(folder, QStringLiteral("a03.mg")));
    frame->Tree()->Refresh();
    EXPECT_EQ(Children(),
              (QStringList{"A01.mg", "b02.mg", "B03.mg", "broken.mg", "C04.mg", "Z9.mg"}));
    EXPECT_TRUE(Marked(QStringLiteral("Z9.mg")));
    EXPECT_EQ(Child(QStringLiteral("A01.mg")), a01);
}

TEST_F(Browser, ClickingALabelOpensOnlyFiles) {
    OpenWithDialog(JoinPath(folder, QStringLiteral("a03.mg")));
    ClickLabel(Child(QStringLiteral("C04.mg")));
    const QString c04 = JoinPath(folder, QStringLiteral("C04.mg"));
    EXPECT_EQ(S().CurrentPath(), c04);
    EXPECT_EQ(app->Recent().Paths().first(), c04);
    EXPECT_EQ(frame->Tree()->SelectedPath(), c04);
    EXPECT_EQ(State(0).headSet, 1);

    ClickLabel(Root());
    EXPECT_EQ(S().CurrentPath(), c04);
    const QRect label = frame->Tree()->Tree()->LabelRect(Child(QStringLiteral("A01.mg")));
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                      QPoint(label.right() + 60, label.center().y()));
    EXPECT_EQ(S().CurrentPath(), c04);  // beside the label: nothing

    ClickLabel(Child(QStringLiteral("broken.mg")));
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("无法读取文件"));
    EXPECT_EQ(S().CurrentPath(), c04);
}

TEST_F(Browser, SavedAnalysisComesBackWhenTheFileIsOpenedAgain) {
    OpenWithDialog(JoinPath(folder, QStringLiteral("b02.mg")));
    // An analysis by hand: head with automatic free end and bottom, a defect,
    // filter, amplitude, segments, a typed result on channel 2.
    ChannelState& c = State(1);
    QTest::mouseClick(View(1), Qt::LeftButton, {}, QPoint(40, 40));
    prompter.menuChoices = {ID_MARK_HEAD};
    QTest::mouseClick(View(1), Qt::RightButton, {}, QPoint(40, 40));
    c.defectStart = {100, 0, 0};
    c.defectEnd = {-5, 0, 0};
    c.defectStartSet = 1;
    View(1)->OnSetFilter(2500);
    View(1)->OnSetAmplitude(900);
    c.incidentEnd = 66;
    c.reflectedEnd = 320;
    State(0).headPos = 77;  // not placed: saved as 0
    c.compactnessPct = 85;  // as the panel grades it with the length criterion held
    c.qualityGrade = c.compactnessGrade = 1;
    c.panelAnchorLength = 2.78f;

    const QString target = JoinPath(folder, QStringLiteral("b02_done.mg"));
    prompter.saveAnswers.push_back(target);
    frame->OnCommand(ID_FILE_SAVE);
    ASSERT_TRUE(prompter.messages.empty()) << prompter.LastMessage().toStdString();
    EXPECT_EQ(prompter.proposedNames.back(), QStringLiteral("b02.mg"));
    ASSERT_NE(Child(QStringLiteral("b02_done.mg")), nullptr);
    EXPECT_TRUE(Marked(QStringLiteral("b02_done.mg")));

    // The copy keeps every sample byte; the original is untouched.
    QByteArray original, saved;
    QFile a(JoinPath(folder, QStringLiteral("b02.mg"))), b(target);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    original = a.readAll();
    saved = b.readAll();
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(saved.mid(mg::kHeaderSize), original.mid(mg::kHeaderSize));
    EXPECT_EQ(GetI32(original, mg::kAnalysisSaved), 0);

    ASSERT_TRUE(frame->OpenDocument(target));
    const TestRecord& rec = S().Current().data;
    EXPECT_EQ(rec.analysisSaved, 1);
    EXPECT_EQ(rec.currentChannel, 1);
    EXPECT_EQ(Each(rec, &ChannelAnalysis::headPos), (PerChannel<int32_t>{0, 40, 0}));
    EXPECT_EQ(rec.Channel(1).bottomPos, 187);
    EXPECT_EQ(rec.Channel(1).defectStart[0], 100);
    EXPECT_EQ(rec.Channel(1).defectEnd[0], 0);  // negative saved as 0
    EXPECT_EQ(Each(rec, &ChannelAnalysis::filterHz), (PerChannel<int32_t>{10000, 2500, 10000}));
    EXPECT_EQ(rec.Channel(1).maxAmplitude, 900);
    EXPECT_EQ(rec.Channel(1).incidentEnd, 66);
    EXPECT_EQ(rec.Channel(1).reflectedEnd, 320);
    EXPECT_EQ(rec.Channel(1).compactnessPct, 85);
    EXPECT_EQ(rec.Channel(1).qualityGrade, 1);
    EXPECT_FLOAT_EQ(rec.Channel(1).panelAnchorLength, 2.78f);
    EXPECT_FLOAT_EQ(rec.Channel(1).totalLength, 2.98f);
    EXPECT_EQ(rec.bodySpeed, 5000);
    EXPECT_EQ(State(1).filterHz, 2500);
    EXPECT_EQ(State(1).traceWidth, 2);
    EXPECT_EQ(State(1).headSet, 1);
}

TEST_F(Browser, SavingOverTheCurrentFileAndRefusals) {
    const QString path = JoinPath(folder, QStringLiteral("a03.mg"));
    OpenWithDialog(path);
    prompter.saveAnswers.push_back(path);
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(HasSavedAnalysis(path));
    EXPECT_TRUE(Marked(QStringLiteral("a03.mg")));

    // A read-only target is refused and left whole.
    const QString locked = JoinPath(folder, QStringLiteral("b02.mg"));
    QFile lockedFile(locked);
    lockedFile.open(QIODevice::ReadOnly);
    const QByteArray before = lockedFile.readAll();
    lockedFile.close();
    QFile::setPermissions(locked, QFile::ReadOwner);
    prompter.saveAnswers.push_back(locked);
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("无法创建文件"));
    lockedFile.open(QIODevice::ReadOnly);
    EXPECT_EQ(lockedFile.readAll(), before);

    // A target in a folder that does not exist cannot be created.
    prompter.saveAnswers.push_back(dir.filePath(QStringLiteral("nowhere/x.mg")));
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("无法创建文件"));

    // The current file deleted under us: its wave stays, saving cannot read it.
    QFile::remove(path);
    prompter.saveAnswers.push_back(JoinPath(folder, QStringLiteral("again.mg")));
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("无法读取文件"));
    EXPECT_FALSE(QFile::exists(JoinPath(folder, QStringLiteral("again.mg"))));

    const size_t shown = prompter.messages.size();
    frame->OnCommand(ID_FILE_SAVE);  // cancelled: no message, tree rebuilt
    EXPECT_EQ(prompter.messages.size(), shown);
}

TEST_F(Browser, RenameFromTheMenuRefusesBadNames) {
    OpenWithDialog(JoinPath(folder, QStringLiteral("A01.mg")));
    QStringList refusals;
    prompter.dialogAnswers.push_back([&](QDialog& d) {
        auto& dialog = static_cast<RenameDialog&>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("重命名"));
        dialog.edit()->setText(QStringLiteral("ABCDEFGHIJK"));
        EXPECT_EQ(dialog.edit()->text(), QStringLiteral("ABCDEFGHIJ"));  // ten characters
        for (const QString& bad : {QString(), QStringLiteral("../x"), QStringLiteral("a/b"),
                                   QStringLiteral("CON"), QStringLiteral("C04")}) {
            dialog.edit()->setText(bad);
            dialog.OnOK();
            EXPECT_NE(dialog.result(), QDialog::Accepted) << bad.toStdString();
            refusals << prompter.LastMessage();
        }
        dialog.edit()->setText(QStringLiteral("B02"));
        dialog.OnOK();
        return dialog.result();
    });
    prompter.menuChoices = {ID_TREE_RENAME};
    ClickLabel(Child(QStringLiteral("b02.mg")), Qt::RightButton);
    ASSERT_EQ(prompter.menus.size(), 1u);
    EXPECT_EQ(prompter.menus[0].texts, (QStringList{"删除", "重命名"}));
    EXPECT_EQ(refusals.size(), 5);
    for (const QString& r : refusals) EXPECT_FALSE(r.isEmpty());
    EXPECT_TRUE(QFile::exists(JoinPath(folder, QStringLiteral("C04.mg"))));  // never overwritten
    EXPECT_TRUE(QFile::exists(JoinPath(folder, QStringLiteral("B02.mg"))));
#ifndef Q_OS_WIN  // one file under both names there
    EXPECT_FALSE(QFile::exists(JoinPath(folder, QStringLiteral("b02.mg"))));
#endif
    EXPECT_FALSE(Children().contains(QStringLiteral("b02.mg")));
    EXPECT_TRUE(Children().contains(QStringLiteral("B02.mg")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.mg"))));
}

TEST_F(Browser, RenameOntoADanglingLinkLeavesTheFileInItsFolder) {
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("nothing.mg"));
    ASSERT_TRUE(QFile::link(outside, JoinPath(folder, QStringLiteral("Dang.mg"))));
    OpenWithDialog(JoinPath(folder, QStringLiteral("A01.mg")));
    const auto rename = [&](const QString& name) {
        prompter.dialogAnswers.push_back([name](QDialog& d) {
            auto& dialog = static_cast<RenameDialog&>(d);
            dialog.edit()->setText(name);
            dialog.OnOK();
            return dialog.result();
        });
        prompter.menuChoices = {ID_TREE_RENAME};
        ClickLabel(Child(QStringLiteral("A01.mg")), Qt::RightButton);
    };
    rename(QStringLiteral("Dang"));
    EXPECT_FALSE(prompter.LastMessage().isEmpty());
    EXPECT_TRUE(QFile::exists(JoinPath(folder, QStringLiteral("A01.mg"))));
    EXPECT_FALSE(QFile::exists(outside));

    // A name ending in a dot is a valid file name.
    rename(QStringLiteral("AB."));
    EXPECT_TRUE(QFile::exists(JoinPath(folder, QStringLiteral("AB..mg"))));
}

TEST_F(Browser, SavingRefusesWhenTheFileChangedOnDisk) {
    const QString path = JoinPath(folder, QStringLiteral("b02.mg"));
    OpenWithDialog(path);
    const auto saveOverItself = [&] {
        prompter.saveAnswers.push_back(path);
        frame->OnCommand(ID_FILE_SAVE);
    };
    // Another test copied over it.
    synth::SynthOptions other;
    other.seed = 99;
    const QByteArray otherBytes = synth::SynthesiseFile(other);
    ASSERT_TRUE(ReplaceFile(path, otherBytes));
    saveOverItself();
    EXPECT_EQ(prompter.LastMessage(), ChangedOnDiskMessage());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), otherBytes);
    f.close();
    // Cut short.
    ASSERT_TRUE(ReplaceFile(path, otherBytes.left(100)));
    saveOverItself();
    EXPECT_EQ(prompter.LastMessage(), ChangedOnDiskMessage());
    EXPECT_EQ(QFileInfo(path).size(), 100);
}

TEST_F(Browser, RenamingTheCurrentFileKeepsSaveAndRecentInStep) {
    const QString a01 = JoinPath(folder, QStringLiteral("A01.mg"));
    OpenWithDialog(a01);
    prompter.dialogAnswers.push_back([](QDialog& d) {
        auto& dialog = static_cast<RenameDialog&>(d);
        dialog.edit()->setText(QStringLiteral("Z01"));
        dialog.OnOK();
        return dialog.result();
    });
    prompter.menuChoices = {ID_TREE_RENAME};
    ClickLabel(Child(QStringLiteral("A01.mg")), Qt::RightButton);
    const QString z01 = JoinPath(folder, QStringLiteral("Z01.mg"));
    EXPECT_EQ(S().CurrentPath(), z01);
    EXPECT_EQ(app->Recent().Paths().first(), z01);
    EXPECT_EQ(Tree()->currentItem(), Child(QStringLiteral("Z01.mg")));
}

TEST_F(Browser, DeleteFromTheMenu) {
    OpenWithDialog(JoinPath(folder, QStringLiteral("A01.mg")));
    // Asked first; 取消 keeps the file.
    prompter.menuChoices = {ID_TREE_DELETE};
    prompter.confirmAnswers = {false};
    ClickLabel(Child(QStringLiteral("a03.mg")), Qt::RightButton);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(prompter.questions[0].contains(QStringLiteral("a03.mg")));
    EXPECT_TRUE(QFile::exists(JoinPath(folder, QStringLiteral("a03.mg"))));

    prompter.menuChoices = {ID_TREE_DELETE};
    prompter.confirmAnswers = {true};
    ClickLabel(Child(QStringLiteral("a03.mg")), Qt::RightButton);
    EXPECT_FALSE(QFile::exists(JoinPath(folder, QStringLiteral("a03.mg"))));
    EXPECT_FALSE(Children().contains(QStringLiteral("a03.mg")));
    EXPECT_TRUE(prompter.messages.empty());

    prompter.menuChoices = {ID_TREE_DELETE};
    ClickLabel(Root(), Qt::RightButton);  // the folder names no file
    EXPECT_FALSE(prompter.LastMessage().isEmpty());
    EXPECT_TRUE(QDir(folder).exists());
}

TEST_F(Browser, TheHighlightIsAlwaysTheTestOnScreen) {
    OpenWithDialog(JoinPath(folder, QStringLiteral("A01.mg")));
    const auto highlighted = [&] {
        return Tree()->currentItem() ? Tree()->currentItem()->text(0) : QString();
    };
    ASSERT_EQ(highlighted(), QStringLiteral("A01.mg"));
    // Deleting another file, a menu dismissed, a click on the folder: A01 stays.
    prompter.menuChoices = {ID_TREE_DELETE};
    prompter.confirmAnswers = {true};
    ClickLabel(Child(QStringLiteral("a03.mg")), Qt::RightButton);
    EXPECT_EQ(highlighted(), QStringLiteral("A01.mg"));
    prompter.menuChoices = {0};
    ClickLabel(Child(QStringLiteral("b02.mg")), Qt::RightButton);
    EXPECT_EQ(highlighted(), QStringLiteral("A01.mg"));
    ClickLabel(Root());
    EXPECT_EQ(highlighted(), QStringLiteral("A01.mg"));

    // The keys open where they land, as a click does.
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_Down);
    EXPECT_EQ(S().CurrentPath(), JoinPath(folder, QStringLiteral("b02.mg")));
    EXPECT_EQ(highlighted(), QStringLiteral("b02.mg"));
    QTest::keyClick(Tree(), Qt::Key_Down);  // broken.mg cannot be read
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("无法读取文件"));
    EXPECT_EQ(S().CurrentPath(), JoinPath(folder, QStringLiteral("b02.mg")));
    EXPECT_EQ(highlighted(), QStringLiteral("b02.mg"));
    Tree()->setCurrentItem(Child(QStringLiteral("C04.mg")));
    QTest::keyClick(Tree(), Qt::Key_Return);
    EXPECT_EQ(S().CurrentPath(), JoinPath(folder, QStringLiteral("C04.mg")));

    // Unsaved work kept with 取消: the highlight goes back to the test on screen.
    View(0)->OnSetAmplitude(900);
    prompter.saveChoices = {Prompter::SaveChoice::Cancel};
    ClickLabel(Child(QStringLiteral("A01.mg")));
    EXPECT_EQ(S().CurrentPath(), JoinPath(folder, QStringLiteral("C04.mg")));
    EXPECT_EQ(highlighted(), QStringLiteral("C04.mg"));

    // Deleting the test on screen empties the views and says so.
    prompter.menuChoices = {ID_TREE_DELETE};
    prompter.confirmAnswers = {true};
    prompter.questions.clear();
    ClickLabel(Child(QStringLiteral("C04.mg")), Qt::RightButton);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(prompter.questions[0].contains(QStringLiteral("正在分析")));
    EXPECT_EQ(frame->Frame().fileLoaded, 0);
    EXPECT_TRUE(S().CurrentPath().isEmpty());
    EXPECT_EQ(Tree()->currentItem(), nullptr);
    EXPECT_EQ(frame->StatusElement(0)->text(), QStringLiteral("已删除 C04.mg，视图已清空"));
    EXPECT_FALSE(frame->Unsaved());
    EXPECT_FALSE(frame->Ribbon()->Action(ID_FILE_SAVE)->isEnabled());
}

TEST_F(Browser, TheRenameBoxStartsWithTheNameSelected) {
    OpenWithDialog(JoinPath(folder, QStringLiteral("A01.mg")));
    prompter.menuChoices = {ID_TREE_RENAME};
    QString shown, selected;
    prompter.dialogAnswers.push_back([&](QDialog& d) {
        auto& dialog = static_cast<RenameDialog&>(d);
        shown = dialog.edit()->text();
        selected = dialog.edit()->selectedText();
        return QDialog::Rejected;
    });
    ClickLabel(Child(QStringLiteral("b02.mg")), Qt::RightButton);
    EXPECT_EQ(shown, QStringLiteral("b02"));
    EXPECT_EQ(selected, QStringLiteral("b02"));
}

#ifdef Q_OS_UNIX
TEST_F(Browser, APipeInTheFolderIsListedButNeverWaitedOn) {
    const QString pipe = JoinPath(folder, QStringLiteral("x.mg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe), 0644), 0);
    const QString a03 = JoinPath(folder, QStringLiteral("a03.mg"));
    ASSERT_TRUE(frame->OpenDocument(a03));
    Settle();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(S().CurrentPath(), a03);
    ASSERT_TRUE(Child(QStringLiteral("x.mg")));
    EXPECT_FALSE(Marked(QStringLiteral("x.mg")));

    ClickLabel(Child(QStringLiteral("x.mg")));
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("无法读取文件"));
    EXPECT_FALSE(frame->OpenDocument(pipe));
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("无法读取文件"));
    EXPECT_EQ(S().CurrentPath(), a03);
}
#endif

#ifdef Q_OS_UNIX
TEST_F(Browser, SavingOntoALinkAsksAndReplacesTheLinkNotItsTarget) {
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("nothing.mg"));
    const QString link = JoinPath(folder, QStringLiteral("Dang.mg"));
    ASSERT_TRUE(QFile::link(outside, link));
    OpenWithDialog(JoinPath(folder, QStringLiteral("a03.mg")));

    // "No" to the question: nothing is written anywhere.
    prompter.saveAnswers.push_back(link);
    prompter.replaceAnswers.push_back(false);
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(prompter.replaceAsked, std::vector<QString>{link});
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(outside));

    // "Yes": the link gives way to the saved test; its target is never created.
    prompter.saveAnswers.push_back(link);
    prompter.replaceAnswers.push_back(true);
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(prompter.replaceAsked.size(), 2u);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.LastMessage().toStdString();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(HasSavedAnalysis(link));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(Marked(QStringLiteral("Dang.mg")));

    // A free name is not asked about.
    prompter.saveAnswers.push_back(JoinPath(folder, QStringLiteral("new.mg")));
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(prompter.replaceAsked.size(), 2u);
}
#endif

TEST(FolderListing, PathRulesAndNameChecks) {
    EXPECT_EQ(FolderOf(QStringLiteral("/data/site/A01.mg")), QStringLiteral("/data/site"));
    EXPECT_EQ(FolderOf(QStringLiteral("/A01.mg")), QString());
    EXPECT_EQ(FolderOf(QStringLiteral("A01.mg")), QString());
    EXPECT_EQ(LastComponent(QStringLiteral("/data/site")), QStringLiteral("site"));
    EXPECT_EQ(LastComponent(QStringLiteral("/data")), QString());
    for (const QString& ok :
         {QStringLiteral("B02"), QStringLiteral("桩号 3"), QStringLiteral("a.b"),
          QStringLiteral("AB."), QStringLiteral("AB "), QStringLiteral(" "), QStringLiteral(".")})
        EXPECT_TRUE(RenameProblem(ok).isEmpty()) << ok.toStdString();
    for (const QString& bad :
         {QString(), QStringLiteral(".."), QStringLiteral("a\\b"), QStringLiteral("a/b"),
          QStringLiteral("a\tb"), QStringLiteral("CON"), QStringLiteral("com1")})
        EXPECT_FALSE(RenameProblem(bad).isEmpty()) << bad.toStdString();
    EXPECT_EQ(JoinPath(QStringLiteral("/data/site"), QStringLiteral("A01.mg")),
              QStringLiteral("/data/site/A01.mg"));
#ifdef Q_OS_WIN
    // Drive letters: the root keeps its separator, names take none of \ / : * ? " < > |.
    EXPECT_EQ(FolderOf(QStringLiteral("C:/A01.mg")), QStringLiteral("C:/"));
    EXPECT_EQ(FolderOf(QStringLiteral("D:/检测/A01.mg")), QStringLiteral("D:/检测"));
    EXPECT_EQ(JoinPath(QStringLiteral("C:/"), QStringLiteral("A01.mg")),
              QStringLiteral("C:/A01.mg"));
    EXPECT_EQ(LastComponent(QStringLiteral("D:/检测")), QStringLiteral("检测"));
    for (const QString& bad :
         {QStringLiteral("a:b"), QStringLiteral("a*b"), QStringLiteral("a?b"),
          QStringLiteral("a\"b"), QStringLiteral("a<b"), QStringLiteral("a|b")})
        EXPECT_FALSE(RenameProblem(bad).isEmpty()) << bad.toStdString();
#endif
}

}  // namespace
}  // namespace ankora::test
