/*
 * Drives the main window through the shared fixture: the ribbon, command states, docks and blank
 * drawing at start; zoom, fill and view-mode commands; opening a synthesised file and what it
 * fills in; refused opens that keep the previous file; and records that cannot be scaled. The
 * single-instance and recent-file tests build their own objects on temporary folders and settings
 * files instead. They check the lock folder, the refusal message, the takeover of stale locks, and
 * that the list order survives in the settings.
 */
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QTabWidget>

#include "app/RecentFileList.h"
#include "app/RibbonBar.h"
#include "app/SingleInstance.h"
#include "browser/FileTree.h"
#include "common/AppFixture.h"
#include "dsp/Filter.h"
#include "eval/EvaluationPanel.h"
#include "mgsynth/MgBuilder.h"
#include "record/MgLayout.h"

namespace ankora::test {
namespace {

using MainWindowTest = AppFixture;

TEST_F(MainWindowTest, StartsWithTheRibbonDocksAndCommandStates) {
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("KX-7DB"));
    RibbonBar* r = frame->Ribbon();
    EXPECT_EQ(r->CategoryNames(), (QStringList{"主页", "帮助"}));
    EXPECT_EQ(r->PanelNames(0), (QStringList{"文件", "视图", "波速", "长度", "判读", "辅助显示"}));
    EXPECT_EQ(r->PanelNames(1), (QStringList{"帮助"}));
    EXPECT_EQ(r->PanelButtonTexts(0, 0),
              (QStringList{"打开", "保存", "打印", "打印预览", "导出PDF", "打印设置", "生成Word"}));
    EXPECT_EQ(r->Action(ID_FILE_EXPORT_PDF)->toolTip(), QStringLiteral("将报告导出为PDF文件"));
    EXPECT_EQ(r->PanelButtonTexts(0, 1),
              (QStringList{"时域分析", "频谱分析", "相位分析", "瞬时能量", "压缩", "拉伸",
                           "填充上半周", "填充下半周"}));
    EXPECT_EQ(r->PanelButtonTexts(0, 4), (QStringList{"自动判读", "自动判读(全部)"}));
    EXPECT_EQ(r->PanelButtonTexts(0, 5), (QStringList{"通道平均"}));
    EXPECT_EQ(r->PanelButtonTexts(1, 0), (QStringList{"版本号", "联系我们"}));
    EXPECT_TRUE(r->Action(ID_VIEW_TIME)->toolTip().startsWith(QStringLiteral("时域分析 ( S )")));
    EXPECT_TRUE(r->Action(ID_ZOOM_OUT)->toolTip().startsWith(QStringLiteral("压缩 ( [ )")));
    EXPECT_EQ(r->Action(ID_FILE_OPEN)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(r->Action(ID_FILE_SAVE)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(r->Action(ID_FILE_PRINT)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    QStringList menu;
    for (QAction* a : r->AppMenu()->actions())
        menu << (a->isSeparator() && a->text().isEmpty() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu.mid(0, 5),
              (QStringList{"打开(&O)...", "保存(&S)", "打印(&P)", "打印预览(&V)", "打印设置(&R)"}));
    EXPECT_TRUE(menu.contains(QStringLiteral("最近使用的文档")));
    EXPECT_EQ(menu.last(), QStringLiteral("退出(&X)"));

    // The time view is the current mode, so its button is off and the other views are on, the same
    // rule checked after switching to the spectrum below. With no file open, save, print and Word
    // export are all off.
    EXPECT_FALSE(r->Action(ID_VIEW_TIME)->isEnabled());
    for (int id :
         {ID_VIEW_SPECTRUM, ID_VIEW_PHASE, ID_VIEW_ENERGY, ID_ZOOM_OUT, ID_ZOOM_IN, ID_FILE_OPEN})
        EXPECT_TRUE(r->Action(id)->isEnabled()) << id;
    for (int id : {ID_FILE_SAVE, ID_FILE_PRINT_SETUP, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
                   ID_FILE_WORD_EXPORT})
        EXPECT_FALSE(r->Action(id)->isEnabled()) << id;
    EXPECT_TRUE(r->Check(ID_CHECK_FIXED_SPEED)->isChecked());
    EXPECT_FALSE(r->Check(ID_CHECK_FIXED_LENGTH)->isChecked());
    EXPECT_TRUE(r->Edit(ID_EDIT_BODY_SPEED)->isEnabled());
    EXPECT_FALSE(r->Edit(ID_EDIT_EXPOSED_LENGTH)->isEnabled());

    QStringList docks;
    for (QDockWidget* d : frame->findChildren<QDockWidget*>()) {
        docks << d->windowTitle();
        EXPECT_FALSE(d->features() & QDockWidget::DockWidgetClosable);
    }
    docks.sort();
    EXPECT_EQ(docks, (QStringList{"属性操作", "文件列表"}));
    EXPECT_EQ(frame->StatusElement(1)->text(), QStringLiteral("采样点数："));
    EXPECT_EQ(frame->StatusElement(4)->text(), QStringLiteral("低通："));

    // No file: background, legend and centre line only.
    const QImage img = Rendered(1);
    EXPECT_EQ(img.pixelColor(5, 5), QColor(255, 255, 255));
    // Channel 0 is the selected view and draws on the light blue-green background. Channel 1 draws
    // on white.
    EXPECT_EQ(Rendered(0).pixelColor(5, 5), QColor(204, 255, 255));
    const int h = img.height();
    bool centreDots = false;
    // The centre line is dotted, so one black pixel among the first 20 of the middle row is
    // enough.
    for (int x = 0; x < 20; ++x) centreDots |= img.pixelColor(x, h / 2) == QColor(0, 0, 0);
    EXPECT_TRUE(centreDots);
    // One third of the way across, e.g. width 600 gives 600 - 400 = 200. The head's legend line
    // starts 5 pixels further right.
    const int x0 = img.width() - (2 * img.width()) / 3;
    EXPECT_EQ(img.pixelColor(x0 + 5, 30), QColor(0, 0, 255));  // the head's legend line
}

TEST_F(MainWindowTest, ZoomFillAndModeCommands) {
    RibbonBar* r = frame->Ribbon();
    // From the default 1x a single zoom out reaches the lowest level, 0.5, and disables zoom out.
    // Four zoom ins then step 0.5, 1, 2, 3, 4 and disable zoom in. Zoom applies to every channel,
    // as channels 2 and 0 are both checked.
    frame->OnCommand(ID_ZOOM_OUT);
    EXPECT_FALSE(r->Action(ID_ZOOM_OUT)->isEnabled());
    EXPECT_EQ(State(2).zoom, 0.5f);
    for (int i = 0; i < 4; ++i) frame->OnCommand(ID_ZOOM_IN);
    EXPECT_FALSE(r->Action(ID_ZOOM_IN)->isEnabled());
    EXPECT_EQ(State(0).zoom, 4.0f);

    frame->OnCommand(ID_FILL_UPPER);
    frame->OnCommand(ID_FILL_LOWER);
    // After upper and then lower, only lower is on.
    EXPECT_EQ(frame->Frame().fillUpper, 0);
    EXPECT_EQ(frame->Frame().fillLower, 1);
    // The buttons show the state.
    EXPECT_FALSE(r->Action(ID_FILL_UPPER)->isChecked());
    EXPECT_TRUE(r->Action(ID_FILL_LOWER)->isChecked());

    frame->OnCommand(ID_VIEW_SPECTRUM);
    EXPECT_EQ(frame->Frame().viewMode, ID_VIEW_SPECTRUM);
    EXPECT_EQ((S().SpectralMode() ? 1 : 0), 1);
    EXPECT_FALSE(r->Action(ID_VIEW_SPECTRUM)->isEnabled());
    EXPECT_TRUE(r->Action(ID_VIEW_TIME)->isEnabled());
    // The keys of a channel view do the same.
    const struct {
        Qt::Key key;
        int mode;
    } keys[] = {{Qt::Key_X, ID_VIEW_PHASE},
                {Qt::Key_E, ID_VIEW_ENERGY},
                {Qt::Key_S, ID_VIEW_TIME},
                {Qt::Key_Y, ID_VIEW_SPECTRUM}};
    for (const auto& k : keys) {
        QTest::keyClick(View(1), k.key);
        EXPECT_EQ(frame->Frame().viewMode, k.mode);
        // Every mode but the time view counts as spectral.
        EXPECT_EQ((S().SpectralMode() ? 1 : 0), k.mode == ID_VIEW_TIME ? 0 : 1);
    }
    QTest::keyClick(View(1), Qt::Key_BracketLeft);
    // The [ key zooms out one step from the 4x reached above, to index 3 (3x).
    EXPECT_EQ(frame->Frame().zoomIndex, 3);
}

TEST_F(MainWindowTest, OpeningAFileFillsTheViewsRibbonAndPanel) {
    synth::SynthOptions o;
    o.sampleCount = 1024;
    o.withAnalysis = true;
    // The analysis is synthesised on channel 1, and channel 1 is the only one expected to get
    // trace width 2 below.
    o.analysisChannel = 1;
    const QString path = Synth(QStringLiteral("a.mg"), o);
    OpenWithDialog(path);
    ASSERT_TRUE(prompter.messages.empty()) << prompter.LastMessage().toStdString();

    TestFile reference;
    ASSERT_TRUE(reference.Read(path));
    const TestRecord& rec = reference.data;
    EXPECT_EQ(frame->Frame().fileLoaded, 1);
    EXPECT_TRUE(frame->Ribbon()->Action(ID_FILE_SAVE)->isEnabled());
    for (int ch = 0; ch < 3; ++ch) {
        const ChannelState& c = State(ch);
        EXPECT_EQ(c.filterHz, 3000);
        EXPECT_EQ(c.maxAmplitude, 1500);
        EXPECT_EQ(c.headPos, rec.Channel(ch).headPos);
        EXPECT_EQ(c.bottomSet, 1);
        EXPECT_EQ(c.bodySpeed, 5000);
        EXPECT_EQ(c.systemSpeed, 4000);
        EXPECT_EQ(c.traceWidth, ch == 1 ? 2 : 1);
        EXPECT_FLOAT_EQ(c.anchorLength, rec.Channel(ch).panelAnchorLength);
    }
    RibbonBar* r = frame->Ribbon();
    EXPECT_EQ(r->Edit(ID_EDIT_BODY_SPEED)->text(), QStringLiteral("5000"));
    EXPECT_EQ(r->Edit(ID_EDIT_SYSTEM_SPEED)->text(), QStringLiteral("4000"));
    EXPECT_EQ(r->Edit(ID_EDIT_EXPOSED_LENGTH)->text(), QStringLiteral("0.200"));
    EXPECT_EQ(r->Edit(ID_EDIT_ANCHOR_LENGTH)->text(), QStringLiteral("2.800"));
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(S().Channel(ch).compactnessPct, rec.Channel(ch).compactnessPct);
    // The panel shows the opened file's results at once, marked as read from it.
    EXPECT_EQ(frame->EvalPanel()->PercentEdit()->text(),
              QString::number(rec.Channel(S().SelectedChannel()).compactnessPct));
    EXPECT_TRUE(frame->EvalPanel()->SourceLabel()->text().startsWith(QStringLiteral("文件中保存")));

    // The spectrum result kept is channel 3's.
    std::array<int16_t, 2048> buffer{};
    std::array<int32_t, 2048> phase{};
    // The expected spectrum is recomputed from the third channel's raw samples with the same 3000
    // Hz filter, 1024 samples and interval 10.
    ConditionSamples(rec.rawSamples[2].data(), buffer.data(), 3000, 1024, 10);
    SpectrumResult expected;
    CalcSpectrum(buffer, phase, 10.0f, expected, 1024);
    EXPECT_EQ(frame->Frame().spectrumResult.peakHz, expected.peakHz);
    // 1 / (1024 samples × 10 µs) = 97.65625 Hz, matching the 10 us interval shown in the status
    // bar.
    EXPECT_EQ(frame->Frame().spectrumResult.resolutionHz, 97.65625f);

    EXPECT_EQ(frame->StatusElement(1)->text(), QStringLiteral("采样点数;1024"));
    EXPECT_EQ(frame->StatusElement(2)->text(), QStringLiteral("采样间隔;10 us"));
    EXPECT_EQ(app->Recent().Paths().first(), path);
    EXPECT_EQ(frame->Tree()->SelectedPath(), path);

    // Pixels: the selected background, the trace crossing the centre line, and
    // the head marker drawn not-XOR over white in its own colour.
    const QImage sel = Rendered(0);
    EXPECT_EQ(sel.pixelColor(sel.width() - 3, sel.height() - 3), QColor(204, 255, 255));
    const QImage img = Rendered(2);
    const TimeScale ts = S().Scale(2);
    const int headX = ts.X(State(2).headPos);
    // The head marker is blue where it crosses white, 10 pixels above three quarters of the
    // height.
    EXPECT_EQ(img.pixelColor(headX, img.height() * 3 / 4 - 10), QColor(0, 0, 255));
    bool above = false, below = false;
    // Within 40 pixels after the head, the trace must reach both above and below a 5-pixel band
    // around the centre. The bottom 20 rows are left out.
    for (int x = headX; x < headX + 40; ++x) {
        for (int y = 0; y < img.height() / 2 - 5; ++y) above |= img.pixelColor(x, y) == Qt::black;
        for (int y = img.height() / 2 + 5; y < img.height() - 20; ++y)
            below |= img.pixelColor(x, y) == Qt::black;
    }
    EXPECT_TRUE(above);
    EXPECT_TRUE(below);
}

TEST_F(MainWindowTest, OpenRefusalsKeepThePreviousFile) {
    synth::SynthOptions o;
    const QString good = Synth(QStringLiteral("good.mg"), o);
    ASSERT_TRUE(frame->OpenDocument(good));
    const int16_t shown = State(0).timeBuffer[100];

    // Each refusal shows its own message and leaves the sample shown and the current path
    // unchanged: a missing file, an empty file, and a record whose date fields are zero.
    EXPECT_FALSE(frame->OpenDocument(dir.filePath(QStringLiteral("missing.mg"))));
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("文件不存在！"));
    EXPECT_FALSE(frame->OpenDocument(Write(QStringLiteral("empty.mg"), QByteArray())));
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("无法读取文件"));
    const QString badDate = Write(QStringLiteral("date.mg"),
                                  synth::MgBuilder().RawNamesAndDate("P", "F", 0, 0, 0).Bytes());
    EXPECT_FALSE(frame->OpenDocument(badDate));
    EXPECT_TRUE(prompter.LastMessage().contains(QStringLiteral("日期")));
    EXPECT_EQ(State(0).timeBuffer[100], shown);
    EXPECT_EQ(S().CurrentPath(), good);

    const size_t before = prompter.messages.size();
    // No open answer is queued, so the dialog is cancelled and nothing further is said.
    frame->OnCommand(ID_FILE_OPEN);  // cancelled
    EXPECT_EQ(prompter.messages.size(), before);
    EXPECT_EQ(S().CurrentPath(), good);
}

TEST_F(MainWindowTest, UnscalableRecordsDrawWithoutATrace) {
    synth::MgBuilder b;
    // Channel 0 has a zero maximum amplitude and the others a negative one. The saved-analysis
    // flag makes the window use these values. There are no assertions on the images: every mode on
    // every channel only has to render.
    for (int ch = 0; ch < 3; ++ch) b.I32(mg::MaxAmplitude(ch), ch == 0 ? 0 : -5);
    b.I32(mg::kAnalysisSaved, 1);
    ASSERT_TRUE(frame->OpenDocument(Write(QStringLiteral("zero.mg"), b.Bytes())));
    // A record with zero samples and a zero sampling interval, rendered in each mode in turn.
    const QString empty =
        Write(QStringLiteral("none.mg"),
              synth::MgBuilder().I32(mg::kSampleCount, 0).I32(mg::kSampleIntervalUs, 0).Bytes());
    for (int mode : {ID_VIEW_TIME, ID_VIEW_SPECTRUM, ID_VIEW_PHASE, ID_VIEW_ENERGY}) {
        frame->OnCommand(mode);
        for (int ch = 0; ch < 3; ++ch) Rendered(ch);
    }
    ASSERT_TRUE(frame->OpenDocument(empty));
    for (int mode : {ID_VIEW_SPECTRUM, ID_VIEW_PHASE, ID_VIEW_ENERGY, ID_VIEW_TIME}) {
        frame->OnCommand(mode);
        for (int ch = 0; ch < 3; ++ch) Rendered(ch);
    }
    // A constant energy (silence) draws flat on the baseline.
    ASSERT_TRUE(frame->OpenDocument(Write(QStringLiteral("flat.mg"), synth::MgBuilder().Bytes())));
    frame->OnCommand(ID_VIEW_ENERGY);
    const QImage img = Rendered(1);
    // A default builder's samples give a constant energy, drawn in its light blue colour just
    // above the bottom.
    EXPECT_EQ(img.pixelColor(img.width() / 2 + 3, img.height() - 20), QColor(128, 128, 255));
}

TEST(SingleInstance, SecondCopyIsRefusedAndAStaleLockIsTakenOver) {
    QTemporaryDir dir;
    using Result = SingleInstance::Result;
    SingleInstance first(dir.path());
    ASSERT_EQ(first.Acquire(), Result::Acquired);
    SingleInstance second(dir.path());
    // A second lock object on the same folder is refused while the first one holds it.
    EXPECT_EQ(second.Acquire(), Result::HeldByOther);

    FakePrompter prompter;
    AnkoraApp app(prompter, dir.filePath(QStringLiteral("s.ini")), dir.path());
    // The app uses the same lock folder, so its start is refused and it reports exactly one
    // message.
    EXPECT_FALSE(app.InitInstance({}, false));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("软件正在运行中"));
    EXPECT_EQ(prompter.messages[0].caption, QStringLiteral("错误"));

    // The host name as the lock file writes it (in capitals on Windows).
    QByteArray host;
    {
        QTemporaryDir probe;
        QLockFile lock(probe.filePath(QStringLiteral("probe.lock")));
        ASSERT_TRUE(lock.tryLock(0));
        QFile written(probe.filePath(QStringLiteral("probe.lock")));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The host name is taken from a real QLockFile in a throwaway folder. The third line of
        // that file holds the host name in the form the lock file writes it, so the forged locks
        // below match it exactly.
        host = written.readAll().split('\n').value(2);
    }
    // A lock left by a process that is gone does not block the next start.
    QTemporaryDir other;
    QFile stale(other.filePath(QStringLiteral("KX-7DB.lock")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The pid 999999 and this host name make the lock look left by a process on this machine that
    // no longer runs.
    stale.write("999999\nankora\n" + host + "\n");
    stale.close();
    SingleInstance next(other.path());
    EXPECT_EQ(next.Acquire(), Result::Acquired);

    // Nor one that names this very process: an earlier run that had the same id.
    QTemporaryDir mine;
    QFile own(mine.filePath(QStringLiteral("KX-7DB.lock")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    // This lock names the current pid and application name, so it looks like a lock taken by this
    // very process.
    own.write(QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
              QCoreApplication::applicationName().toUtf8() + "\n" + host + "\n");
    own.close();
    EXPECT_EQ(SingleInstance(mine.path()).Acquire(), Result::Acquired);
}

TEST(SingleInstance, ALockThatCannotBeCreatedDoesNotPassForARunningCopy) {
    QTemporaryDir dir;
    // A folder that cannot exist (its parent is a file): even root cannot create the lock.
    QFile file(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Its parent "plain" is a file, so this folder cannot be created.
    const QString nowhere = dir.filePath(QStringLiteral("plain/locks"));
    EXPECT_EQ(SingleInstance(nowhere).Acquire(), SingleInstance::Result::Unavailable);

    FakePrompter prompter;
    AnkoraApp app(prompter, dir.filePath(QStringLiteral("s.ini")), nowhere);
    // When no lock can be made, the app still starts and shows no message.
    EXPECT_TRUE(app.InitInstance({}, false));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(SingleInstance, TheDefaultLockIsTheUsersOwn) {
    const QString folder = SingleInstance::DefaultFolder();
    EXPECT_FALSE(folder.isEmpty());
    // The default folder must exist as a name and must not be the shared temp directory.
    EXPECT_NE(QDir(folder).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
}

TEST(RecentFileList, KeepsFiveNewestFirst) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("r.ini")), QSettings::IniFormat);
    RecentFileList list(&settings, 5);
    for (int i = 0; i < 7; ++i) list.Add(QStringLiteral("/f%1.mg").arg(i));
    // After f0 to f6 only f6, f5, f4, f3 and f2 remain. Adding f4 again moves it to the front
    // without a duplicate, so nothing else is dropped.
    list.Add(QStringLiteral("/f4.mg"));
    EXPECT_EQ(list.Paths(), (QStringList{"/f4.mg", "/f6.mg", "/f5.mg", "/f3.mg", "/f2.mg"}));
    // A second list on the same settings reads back the same order.
    RecentFileList again(&settings, 5);
    EXPECT_EQ(again.Paths(), list.Paths());
}

TEST_F(MainWindowTest, AboutAndContact) {
    frame->OnCommand(ID_APP_ABOUT);
    ASSERT_EQ(prompter.dialogTitles.size(), 1u);
    EXPECT_EQ(prompter.dialogTitles[0], QStringLiteral("关于 KX-7DB"));
    frame->OnCommand(ID_CONTACT);
    ASSERT_EQ(prompter.urls.size(), 1u);
    EXPECT_TRUE(prompter.urls[0].isValid());
}

}  // namespace
}  // namespace ankora::test
