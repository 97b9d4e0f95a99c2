// The window as people use it: keys on every tab, nothing lost on switching
// or closing, undo, drag and drop, a second launch, scrolling a zoomed view.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTranslator>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtEndian>

#include "app/RecentFileList.h"
#include "app/RibbonBar.h"
#include "app/UndoHistory.h"
#include "browser/FileTree.h"
#include "common/AppFixture.h"
#include "dsp/Compactness.h"
#include "eval/EvaluationPanel.h"
#include "record/MgLayout.h"
#include "wave/WaveFont.h"
#include "wave/WavePainter.h"

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
#endif

namespace ankora::test {
namespace {

// A test open on screen (2048 samples, head echo at sample 40, views narrower
// than the record so one pixel is one sample) and a second file beside it.
class Desktop : public AppFixture {
protected:
    // Opens t.mg directly, without the open dialog. Settle lets queued events finish before each
    // test starts.
    void SetUp() override {
        AppFixture::SetUp();
        path = Synth(QStringLiteral("t.mg"), {});
        synth::SynthOptions o;
        // A non-default seed, so u.mg is synthesised with other options than t.mg.
        o.seed = 7;
        other = Synth(QStringLiteral("u.mg"), o);
        ASSERT_TRUE(frame->OpenDocument(path));
        Settle();
    }
    // A left click at y 40 in channel ch's view. At 1x zoom with no scroll, x is also the sample
    // index.
    void Click(int ch, int x) { QTest::mouseClick(View(ch), Qt::LeftButton, {}, QPoint(x, 40)); }
    void Menu(int ch, int x, int command) {
        // The command is queued before the right click, so it is waiting when the view's menu asks
        // the fake prompter for a choice.
        prompter.menuChoices.push_back(command);
        QTest::mousePress(View(ch), Qt::RightButton, {}, QPoint(x, 40));
        QTest::mouseRelease(View(ch), Qt::RightButton, {}, QPoint(x, 40));
    }
    void PlaceHead() {
        // Puts the cursor on sample 40 and marks the head there. Later tests read this back as
        // headSet 1 and headPos 40.
        Click(0, 40);
        Menu(0, 40, ID_MARK_HEAD);
    }
    EvaluationPanel* Panel() const { return frame->EvalPanel(); }
    void ChooseMethod(int method) {
        QRadioButton* b = Panel()->MethodButton(method);
        // A real click at x 6, on the button's indicator at its left edge, so the panel reacts as
        // it would to a user.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void TypePercent(const QString& text) {
        Panel()->PercentEdit()->setText(text);
        // The typed value is applied only by the focus-out handler, so it is called here instead
        // of moving the focus.
        Panel()->OnPercentKillFocus();
    }
    QTreeWidget* Tree() const { return frame->Tree()->Tree(); }
    QTreeWidgetItem* Item(const QString& name) const {
        // Only the direct children of the first top-level item are searched, that is, the files
        // under the tree's root folder. The result is nullptr when there is no root or no match.
        QTreeWidgetItem* root = Tree()->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i) {
            if (root->child(i)->text(0) == name) return root->child(i);
        }
        return nullptr;
    }
    void ClickInTree(const QString& name) {
        // Item views take mouse events on their viewport, at the centre of the item's label.
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                          frame->Tree()->Tree()->LabelRect(Item(name)).center());
        Settle();
    }
    void Activate() {
        // Key shortcuts and focus need the window to be active. The test fails if activation does
        // not happen.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    // Drags paths over the window and drops them; whether the window took the drag.
    bool Drop(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        // sendEvent delivers the event synchronously, so data on the stack outlives both the enter
        // and the drop. A refused enter returns before any drop is sent.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(frame, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &drop);
        Settle();
        return true;
    }

    QString path;
    QString other;
};

TEST_F(Desktop, ShortcutsWorkOnEveryRibbonTabWhereverTheFocusIs) {
    Activate();
    // Gives the report a list to print, then refreshes the command states before the shortcuts are
    // tried.
    frame->Report().SetPrintList(dir.path(), {QStringLiteral("t.mg")});
    frame->UpdateCommandUi();
    PlaceHead();
    QTabWidget* tabs = frame->Ribbon()->Tabs();
    ASSERT_GE(tabs->count(), 2);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        for (QWidget* focus : std::initializer_list<QWidget*>{View(1), Tree(), tabs->tabBar(),
                                                              Panel()->MethodButton(0)}) {
            SCOPED_TRACE(testing::Message()
                         << "tab " << tab << ", focus " << focus->metaObject()->className());
            tabs->setCurrentIndex(tab);
            focus->setFocus();
            // The counts are read again for each tab and focus, so every combination must raise
            // each count by exactly one. A shortcut lost or handled twice would both fail.
            const size_t opens = prompter.openDirs.size();
            const size_t saves = prompter.proposedNames.size();
            const int prints = prompter.printDialogs;
            QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
            EXPECT_EQ(prompter.openDirs.size(), opens + 1);
            EXPECT_EQ(prompter.proposedNames.size(), saves + 1);
            EXPECT_EQ(prompter.printDialogs, prints + 1);
            // Undo removes the head and redo puts it back, so each round ends with the head placed
            // again for the next round's undo.
            QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(State(0).headSet, 0);
            QTest::keyClick(focus, Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(State(0).headSet, 1);
        }
    }
}

TEST_F(Desktop, UnsavedWorkIsAskedAboutBeforeSwitchingClosingAndQuitting) {
    // Nothing changed: nothing asked.
    OpenWithDialog(path);
    // Opening the file that is already open, with nothing changed, asks no question.
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_FALSE(frame->Unsaved());

    PlaceHead();
    EXPECT_TRUE(frame->Unsaved());
    using C = Prompter::SaveChoice;
    const struct {
        const char* how;
        std::function<void()> switchFile;
    } ways[] = {
        {"open", [&] { OpenWithDialog(other); }},
        {"tree", [&] { ClickInTree(QStringLiteral("u.mg")); }},
        {"drop", [&] { Drop({other}); }},
        {"recent",
         [&] {
             // Adds the other file to the recent list and hands the list to the ribbon. The
             // app-menu action whose data is that path is then triggered, as a user would.
             app->Recent().Add(other);
             frame->Ribbon()->SetRecentFiles(app->Recent().Paths());
             for (QAction* a : frame->Ribbon()->AppMenu()->actions()) {
                 if (a->data().toString() == other) a->trigger();
             }
         }},
        {"quit", [&] { frame->OnCommand(ID_APP_EXIT); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Questions are cleared and Cancel is queued for each way, so every way must ask exactly
        // once and then change nothing: same path, window still shown, head kept, tree still on
        // t.mg.
        prompter.questions.clear();
        prompter.saveChoices = {C::Cancel};
        way.switchFile();
        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_TRUE(prompter.questions[0].contains(QStringLiteral("t.mg")));
        EXPECT_EQ(S().CurrentPath(), path);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(State(0).headSet, 1);
        EXPECT_EQ(Tree()->currentItem(), Item(QStringLiteral("t.mg")));
    }

    // 保存 with the save dialog cancelled: still here, still unsaved.
    prompter.saveChoices = {C::Save};
    OpenWithDialog(other);
    EXPECT_EQ(S().CurrentPath(), path);
    EXPECT_TRUE(frame->Unsaved());
    // 保存 into the file itself, then the other one opens.
    prompter.saveChoices = {C::Save};
    // Saving over t.mg itself writes the head at sample 40, which the file read back shows.
    prompter.saveAnswers = {path};
    OpenWithDialog(other);
    EXPECT_EQ(S().CurrentPath(), other);
    TestFile saved;
    ASSERT_TRUE(saved.Read(path));
    EXPECT_EQ(saved.data.Channel(0).headPos, 40);

    // 不保存 closes the window over unsaved work.
    PlaceHead();
    // The head is placed on u.mg, now current. Discarding lets close() succeed and leaves u.mg on
    // disk with head position 0.
    prompter.saveChoices = {C::Discard};
    EXPECT_TRUE(frame->close());
    TestFile untouched;
    ASSERT_TRUE(untouched.Read(other));
    EXPECT_EQ(untouched.data.Channel(0).headPos, 0);
}

TEST_F(Desktop, EachKindOfChangeIsUndoneAndRedone) {
    // Each case has a prepare step, which runs before the history is cleared and so is never
    // undone, and the change under test.
    const struct {
        const char* kind;
        std::function<void()> prepare;
        std::function<void()> change;
    } cases[] = {
        {"marker", [] {}, [&] { PlaceHead(); }},
        {"segment", [&] { ChooseMethod(2); },
         [&] {
             Click(0, 70);
             Menu(0, 70, ID_SEGMENT_INCIDENT);
         }},
        {"filter", [] {}, [&] { View(0)->OnSetFilter(2500); }},
        {"amplitude", [] {}, [&] { View(0)->OnSetAmplitude(900); }},
        {"typed percentage", [&] { ChooseMethod(2); }, [&] { TypePercent(QStringLiteral("88")); }},
        {"grade", [&] { ChooseMethod(2); }, [&] { Panel()->GradeList()->setCurrentIndex(1); }},
        {"quality", [&] { ChooseMethod(2); }, [&] { Panel()->QualityList()->setCurrentIndex(2); }},
        {"method", [] {}, [&] { ChooseMethod(1); }},
        {"space", [&] { PlaceHead(); }, [&] { QTest::keyClick(View(0), Qt::Key_Space); }},
    };
    // Read once here and checked again after the loop, once another file is open.
    QUndoStack* stack = frame->History()->Stack();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(frame->OpenDocument(path));
        // Every case starts from method 0, so the method case's change to 1 must be undone back to
        // 0.
        ChooseMethod(0);
        c.prepare();
        frame->History()->Clear();  // the history starts here
        const AnalysisSnapshot before = S().Snapshot();
        // Filter and amplitude changes rework the time buffer, so it must come back exactly on
        // undo.
        const auto buffer = State(0).timeBuffer;
        const QString percent = Panel()->PercentEdit()->text();
        c.change();
        const AnalysisSnapshot after = S().Snapshot();
        // Guards against a case that changes nothing and would pass the undo checks without
        // testing anything.
        ASSERT_FALSE(before.SameAnalysis(after));
        EXPECT_TRUE(frame->Unsaved());
        EXPECT_TRUE(frame->Ribbon()->ActionsFor(ID_EDIT_UNDO).first()->isEnabled());

        frame->OnCommand(ID_EDIT_UNDO);
        EXPECT_TRUE(S().Snapshot().SameAnalysis(before));
        EXPECT_EQ(State(0).timeBuffer, buffer);
        EXPECT_EQ(Panel()->PercentEdit()->text(), percent);
        EXPECT_EQ(Panel()->Method(), before.panel.method);
        EXPECT_FALSE(frame->Unsaved());  // back where the file was

        frame->OnCommand(ID_EDIT_REDO);
        EXPECT_TRUE(S().Snapshot().SameAnalysis(after));
        EXPECT_TRUE(frame->Unsaved());
    }
    // Another file: a history of its own.
    ASSERT_TRUE(frame->OpenDocument(other));
    EXPECT_EQ(stack->count(), 0);
    EXPECT_FALSE(frame->Unsaved());
}

TEST_F(Desktop, DroppedFilesAndFoldersOpen) {
    EXPECT_TRUE(Drop({other}));
    EXPECT_EQ(S().CurrentPath(), other);

    const QString folder = dir.filePath(QStringLiteral("site"));
    QDir().mkpath(folder);
    // B02 comes first both in byte order and in writing order. Opening a01 instead pins an order
    // that puts a01 before B02.
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/B02.mg"), synth::SynthesiseFile({})));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/a01.mg"), synth::SynthesiseFile({})));
    EXPECT_TRUE(Drop({folder}));
    EXPECT_EQ(S().CurrentPath(), folder + QStringLiteral("/a01.mg"));  // its first test
    EXPECT_EQ(frame->Tree()->TreeFolder(), folder);

    const QString text = Write(QStringLiteral("notes.txt"), "x");
    // A text file is refused at drag enter, so no drop happens and the folder's first file stays
    // open.
    EXPECT_FALSE(Drop({text}));
    EXPECT_EQ(S().CurrentPath(), folder + QStringLiteral("/a01.mg"));
}

TEST_F(Desktop, OpeningAFileShowsItsOwnResults) {
    // Two analysed tests with other results, and one never analysed.
    const auto analysed = [&](const QString& name, int32_t pct, int32_t grade) {
        synth::SynthOptions o;
        o.withAnalysis = true;
        QByteArray bytes = synth::SynthesiseFile(o);
        // Three int32 fields of channel 0 are overwritten in little-endian order at their record
        // offsets. The grade goes into both the quality grade and the compactness grade.
        for (const auto& [offset, value] : {std::pair{mg::CompactnessPct(0), pct},
                                            {mg::QualityGrade(0), grade},
                                            {mg::CompactnessGrade(0), grade}})
            qToLittleEndian<int32_t>(value, bytes.data() + offset);
        return Write(name, bytes);
    };
    const QString a02 = analysed(QStringLiteral("A02.mg"), 86, 1);
    const QString a03 = analysed(QStringLiteral("A03.mg"), 72, 3);
    ASSERT_TRUE(frame->OpenDocument(a02));
    // Moving the cursor after opening must not replace the results read from the file.
    Click(0, 500);
    EXPECT_EQ(Panel()->PercentEdit()->text(), QStringLiteral("86"));
    ASSERT_TRUE(frame->OpenDocument(a03));
    EXPECT_EQ(Panel()->PercentEdit()->text(), QStringLiteral("72"));
    // Grade 3 shows as quality IV, since index 0 is I. Likewise index 1 shows II in the next test.
    EXPECT_EQ(Panel()->QualityList()->currentText(), QStringLiteral("IV"));
    ASSERT_TRUE(frame->OpenDocument(path));
    // t.mg was never analysed: nothing from A03 may linger, so the percentage is empty and no
    // quality is selected.
    EXPECT_TRUE(Panel()->PercentEdit()->text().isEmpty());
    EXPECT_EQ(Panel()->QualityList()->currentIndex(), -1);
}

TEST_F(Desktop, TheMaximisedViewHasATimeAxisOnlyWithAHead) {
    // A double-click maximises channel 0.
    QTest::mouseDClick(View(0), Qt::LeftButton, {}, QPoint(300, 40));
    Settle();
    ASSERT_EQ(S().MaximisedChannel(), 0);
    const auto axisDrawn = [&] {
        const QImage img = Rendered(0);
        // The row 2/40 of the height above the bottom, e.g. 400 - 20 = 380 for a 400-pixel image.
        // An axis counts as drawn when more than 90 % of that row is black.
        const int yb = img.height() - (2 * img.height()) / 40;
        int black = 0;
        for (int x = 0; x < img.width(); ++x) black += img.pixelColor(x, yb) == Qt::black;
        return black > img.width() * 9 / 10;
    };
    EXPECT_FALSE(axisDrawn());
    Click(0, 40);
    Menu(0, 40, ID_MARK_HEAD);
    EXPECT_TRUE(axisDrawn());
}

TEST_F(Desktop, TypedResultsStayUntilTheMarkersOrTheMethodChange) {
    ChooseMethod(2);
    Click(0, 70);
    Menu(0, 70, ID_SEGMENT_INCIDENT);
    Click(0, 300);
    Menu(0, 300, ID_SEGMENT_REFLECTED);
    const QString computed =
        QString::number(CalcCompactnessBySegments(State(0).timeBuffer.data(), 2048, 10, 70, 300));
    EXPECT_EQ(Panel()->PercentEdit()->text(), computed);
    ASSERT_NE(computed, QStringLiteral("88"));
    EXPECT_TRUE(Panel()->SourceLabel()->text().startsWith(QStringLiteral("计算")));

    TypePercent(QStringLiteral("88"));
    Panel()->GradeList()->setCurrentIndex(1);
    Panel()->QualityList()->setCurrentIndex(1);
    EXPECT_EQ(Panel()->SourceLabel()->text(),
              QStringLiteral("手动输入：密实度%、密实度等级、质量等级"));
    const auto shows88BII = [&] {
        EXPECT_EQ(Panel()->PercentEdit()->text(), QStringLiteral("88"));
        EXPECT_EQ(Panel()->GradeList()->currentText(), QStringLiteral("B"));
        EXPECT_EQ(Panel()->QualityList()->currentText(), QStringLiteral("II"));
        EXPECT_EQ(S().Channel(0).compactnessPct, 88);
    };
    // A click that moves only the cursor keeps every typed value, and channel 0 stores 88.
    Click(0, 500);
    shows88BII();

    // Saved, opened again and clicked: still what was typed, and saving stores it.
    prompter.saveAnswers = {path};
    frame->OnCommand(ID_FILE_SAVE);
    // The status bar's first element reports the save.
    EXPECT_EQ(frame->StatusElement(0)->text(), QStringLiteral("已保存: t.mg"));
    ASSERT_TRUE(frame->OpenDocument(path));
    Click(0, 500);
    shows88BII();
    EXPECT_TRUE(Panel()->SourceLabel()->text().startsWith(QStringLiteral("文件中保存")));

    // A marker moved: worked out again.
    Click(0, 80);
    Menu(0, 80, ID_SEGMENT_INCIDENT);
    EXPECT_EQ(Panel()->PercentEdit()->text(), QString::number(CalcCompactnessBySegments(
                                                  State(0).timeBuffer.data(), 2048, 10, 80, 300)));
    // Typed again, then another method and back: worked out again at the next click.
    TypePercent(QStringLiteral("66"));
    // Switching the method away and back drops the typed 66. The next click then works the value
    // out again.
    ChooseMethod(1);
    ChooseMethod(2);
    Click(0, 500);
    EXPECT_NE(Panel()->PercentEdit()->text(), QStringLiteral("66"));
}

TEST_F(Desktop, RibbonBoxesApplyOnEnterAndTab) {
    // Key events in the line edits need the active window.
    Activate();
    Click(0, 40);
    QLineEdit* body = frame->Ribbon()->Edit(ID_EDIT_BODY_SPEED);
    QLineEdit* system = frame->Ribbon()->Edit(ID_EDIT_SYSTEM_SPEED);
    body->setFocus();
    body->selectAll();
    QTest::keyClicks(body, QStringLiteral("5200"));
    // Typing alone applies nothing. Return applies the body speed, and Tab leaving the box applies
    // the system speed.
    EXPECT_EQ(State(0).bodySpeed, 5000);  // typing alone applies nothing
    QTest::keyClick(body, Qt::Key_Return);
    EXPECT_EQ(State(0).bodySpeed, 5200);
    system->setFocus();
    system->selectAll();
    QTest::keyClicks(system, QStringLiteral("4100"));
    QTest::keyClick(system, Qt::Key_Tab);
    EXPECT_EQ(State(0).systemSpeed, 4100);
    // Undo reverts only the system speed, to 4000, so each box applies as its own history step.
    frame->OnCommand(ID_EDIT_UNDO);  // a step of its own
    EXPECT_EQ(State(0).systemSpeed, 4000);
}

TEST_F(Desktop, AZoomedViewScrolls) {
    for (int i = 0; i < 3; ++i) frame->OnCommand(ID_ZOOM_IN);  // 4x
    Settle();
    QScrollBar* bar = Draw()->ScrollBar();
    ASSERT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->maximum(), S().ScrollRange());
    // At 4x the content is over twice the view's width, so the bar is shown with the session's
    // range as its maximum.
    EXPECT_GT(S().ScrollRange(), 2 * View(0)->width());

    bar->setValue(400);
    EXPECT_EQ(S().Scroll(), 400);
    Click(0, 100);
    // (100 + 400) / 4 = 125. At 1x one pixel is one sample, so the cursor's x and its sample
    // agree.
    EXPECT_EQ(State(0).cursorX, (100 + 400) / 4);
    EXPECT_EQ(State(0).cursorPos, 125);

    // Dragging with the middle button.
    QTest::mousePress(View(0), Qt::MiddleButton, {}, QPoint(300, 40));
    // The move is built by hand so it carries the middle button as held.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 40), View(0)->mapToGlobal(QPointF(200, 40)),
                     Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(View(0), &move);
    QTest::mouseRelease(View(0), Qt::MiddleButton, {}, QPoint(200, 40));
    // The content follows the pointer: moving left from 300 to 200 scrolls 100 further, from 400
    // to 500.
    EXPECT_EQ(S().Scroll(), 500);
    EXPECT_EQ(bar->value(), 500);

    // The wheel zooms around the pointer: the sample under it stays there.
    const int x = 250;
    // The sample under x = 250 at 4x, i.e. (250 + 500) / (4 × step).
    const double sample = (x + S().Scroll()) / (4.0 * S().Scale(0).step);
    QWheelEvent wheel(QPointF(x, 40), View(0)->mapToGlobal(QPointF(x, 40)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View(0), &wheel);
    EXPECT_EQ(S().Frame().zoomIndex, 3);  // 3x
    EXPECT_NEAR((x + S().Scroll()) / (3.0 * S().Scale(0).step), sample, 1.0);

    // Back at 1x there is nothing to scroll.
    frame->OnCommand(ID_ZOOM_OUT);
    frame->OnCommand(ID_ZOOM_OUT);
    Settle();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(S().Scroll(), 0);
    EXPECT_EQ(S().Frame().scrollX, 0);
}

TEST_F(Desktop, ContactSaysWhenNoBrowserStarts) {
    // When the browser fails to start, the message shown must contain the link so the user can
    // open it by hand.
    prompter.browserStarts = false;
    frame->OnCommand(ID_CONTACT);
    ASSERT_EQ(prompter.urls.size(), 1u);
    EXPECT_TRUE(prompter.LastMessage().contains(prompter.urls[0].toString()));
}

TEST(Startup, TheLastFolderComesBackAndTheOpenDialogStartsThere) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("site"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/A01.mg");
    ASSERT_TRUE(WriteFile(file, synth::SynthesiseFile({})));
    const QString settings = dir.filePath(QStringLiteral("s.ini"));
    {
        FakePrompter prompter;
        AnkoraApp app(prompter, settings, dir.path());
        ASSERT_TRUE(app.InitInstance({}, false));
        ASSERT_TRUE(app.Frame()->OpenDocument(file));
    }
    FakePrompter prompter;
    AnkoraApp app(prompter, settings, dir.path());
    ASSERT_TRUE(app.InitInstance({}, false));
    // The second app reads the same settings file and brings back the folder of the file opened
    // last.
    EXPECT_EQ(app.Frame()->Tree()->TreeFolder(), folder);
    app.Frame()->OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(prompter.openDirs.size(), 1u);
    EXPECT_EQ(prompter.openDirs[0], folder);
}

#ifdef Q_OS_WIN
bool UnderWine() {
    // Looks up an extra export of ntdll.dll. A missing module handle also gives false.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#endif

TEST(Startup, ASecondLaunchHandsItsFileToTheRunningWindow) {
#ifdef Q_OS_WIN
    if (UnderWine())
        GTEST_SKIP() << "Wine's named pipes do not connect both ends within one thread (between "
                        "two programs the hand-over works there)";
#endif
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("A01.mg"));
    ASSERT_TRUE(WriteFile(file, synth::SynthesiseFile({})));
    FakePrompter first;
    AnkoraApp running(first, dir.filePath(QStringLiteral("a.ini")), dir.path());
    ASSERT_TRUE(running.InitInstance({}, false));

    FakePrompter second;
    AnkoraApp later(second, dir.filePath(QStringLiteral("b.ini")), dir.path());
    // The later launch shares the lock folder but has its own settings. It gives its file to the
    // running window, reports false and shows no message.
    EXPECT_FALSE(later.InitInstance({file}, false));
    EXPECT_TRUE(later.HandedOver());
    EXPECT_TRUE(second.messages.empty());  // no "软件正在运行中"
    // The hand-over arrives through the event loop, so the path is polled until it matches.
    QTRY_COMPARE(running.Frame()->GetSession().CurrentPath(), file);
    EXPECT_TRUE(first.messages.empty());

    // A launch without a file only brings the window to the front.
    AnkoraApp again(second, dir.filePath(QStringLiteral("c.ini")), dir.path());
    EXPECT_FALSE(again.InitInstance({}, false));
    EXPECT_TRUE(again.HandedOver());
}

TEST(Startup, QtsOwnDialogsSpeakChinese) {
    ASSERT_TRUE(AnkoraApp::LoadChineseTranslations(*QCoreApplication::instance()));
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    // Every translator installed on the application is removed and deleted, so later tests in the
    // same process see untranslated texts.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// Run at 150 % scaling (QT_SCALE_FACTOR=1.5) by its own test entry.
TEST_F(Desktop, HighDpiViewsPaintAtScreenPixelsWithoutOverlaps) {
    const qreal dpr = View(0)->devicePixelRatioF();
    // Below a ratio of 1.25 there is nothing to check, so the test skips.
    if (dpr < 1.25) GTEST_SKIP() << "needs QT_SCALE_FACTOR=1.5";
    Click(0, 100);
    const QImage img = Rendered(0);
    EXPECT_EQ(img.devicePixelRatio(), dpr);
    // The image is drawn at screen pixels, e.g. a 400-pixel view at 1.5 gives 600.
    EXPECT_EQ(img.width(), qRound(View(0)->width() * dpr));
    QImage probe(img.size(), QImage::Format_RGB32);
    probe.setDevicePixelRatio(dpr);
    QPainter p(&probe);
    // The legend is laid out again on an image with the same pixel ratio, so the font metrics
    // match the view's.
    const LegendLayout l = LegendFor(p, View(0)->width(), WaveFont());
    // The legend does not overlap the readout: either the fourth entry plus its line ends left of
    // the readout, or the readout sits below the line row.
    EXPECT_TRUE(l.x[3] + kLegendLine < l.readoutX || l.readoutY > l.lineY);
}

}  // namespace
}  // namespace ankora::test
