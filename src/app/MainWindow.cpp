#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QUndoStack>

#include "app/RecentFileList.h"
#include "app/RibbonBar.h"
#include "app/RibbonText.h"
#include "app/UndoHistory.h"
#include "browser/FileTree.h"
#include "browser/FolderListing.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/Fonts.h"
#include "dialogs/Icons.h"
#include "dialogs/Prompter.h"
#include "eval/EvaluationPanel.h"
#include "record/PlatformFile.h"
#include "record/SafeWrite.h"
#include "report/ReportIssue.h"
#include "report/ReportPrinter.h"
#include "report/ReportSettingsDialog.h"
#include "session/Commands.h"
#include "wave/ChannelContainer.h"
#include "wave/ChannelView.h"
#include "word/BitmapFile.h"
#include "word/WordExportWorker.h"

namespace ankora {

namespace {

const QString kCaption = MessageCaption();
// The status bar's first pane when nothing else is told there.
const QString kIdleStatus = QStringLiteral("KX-7DB 锚杆无损检测分析软件");

QDockWidget* MakeDock(QMainWindow* frame, const QString& title, int id, QWidget* content,
                      Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(title, frame);
    dock->setObjectName(QStringLiteral("pane%1").arg(id));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setAllowedAreas(area);
    dock->setWidget(content);
    frame->addDockWidget(area, dock);
    return dock;
}

}  // namespace

MainWindow::MainWindow(Prompter& prompter, QSettings* settings, RecentFileList& recent)
    : prompter_(prompter),
      settings_(settings),
      recent_(recent),
      session_(std::make_unique<Session>()) {
    setWindowTitle(kCaption);
    setAcceptDrops(true);
    history_ = new UndoHistory(
        *session_,
        [this](const Outcome& out) {
            Show(out, this);
            UpdateCommandUi();
        },
        this);
    connect(history_->Stack(), &QUndoStack::indexChanged, this, &MainWindow::UpdateCommandUi);
    setWindowIcon(AppIcon());
    contactUrl_ = QUrl(settings_ ? settings_
                                       ->value(QStringLiteral("Contact/Url"),
                                               QStringLiteral("https://example.com/ankora/contact"))
                                       .toString()
                                 : QStringLiteral("https://example.com/ankora/contact"));

    if (settings_) {
        // 指数放大 as it was left; never part of a test file.
        FrameState& f = session_->Frame();
        f.expGain = settings_->value(QStringLiteral("View/ExpGain"), false).toBool() ? 1 : 0;
        f.expGainPerMs = BoundedExpGain(
            settings_->value(QStringLiteral("View/ExpGainPerMs"), double{kExpGainDefaultPerMs})
                .toDouble());
    }
    ribbon_ = new RibbonBar(this);
    setMenuWidget(ribbon_);
    connect(ribbon_, &RibbonBar::commandTriggered, this, &MainWindow::OnCommand);
    connect(ribbon_, &RibbonBar::typedValuesApply, this, &MainWindow::ApplyRibbonValues);
    connect(ribbon_, &RibbonBar::expGainEdited, this, [this](double perMs) {
        Show(session_->SetExpGain(perMs), this);
        RememberDisplayAids();
    });
    connect(ribbon_, &RibbonBar::recentFileChosen, this, [this](const QString& path) {
        if (!MaySwitchFile()) return;
        if (!OpenDocument(path)) recent_.Remove(path);
        RefreshRecentMenu();
    });

    const QString statusTexts[] = {kIdleStatus, QStringLiteral("采样点数："),
                                   QStringLiteral("采样间隔："), QStringLiteral("高通："),
                                   QStringLiteral("低通：")};
    for (int i = 0; i < 5; ++i) {
        status_[static_cast<size_t>(i)] = new QLabel(statusTexts[i], this);
        if (i == 0) {
            statusBar()->addWidget(status_[0], 1);
        } else {
            status_[static_cast<size_t>(i)]->setMinimumWidth(110);
            statusBar()->addPermanentWidget(status_[static_cast<size_t>(i)]);
        }
    }

    tree_ = new FileTree(this, prompter_);
    tree_->onOpen = [this](const QString& path) { OnTreeFileClicked(path); };
    tree_->onRenamed = [this](const QString& from, const QString& to) {
        recent_.Rename(from, to);
        session_->RenameCurrent(from, to);
        RefreshRecentMenu();
    };
    tree_->onDeleted = [this](const QString& path) { OnTestDeleted(path); };
    QDockWidget* left =
        MakeDock(this, QStringLiteral("文件列表"), 1001, tree_, Qt::LeftDockWidgetArea);

    info_ = new EvaluationPanel(this, *session_);
    info_->run = [this](const QString& text, const SessionCommand& command) {
        Run(text, command, info_);
    };
    QDockWidget* right =
        MakeDock(this, QStringLiteral("属性操作"), 1002, info_, Qt::RightDockWidgetArea);
    resizeDocks({left, right}, {200, 230}, Qt::Horizontal);

    splitter_ = new QSplitter(Qt::Vertical, this);
    draw_ = new ChannelContainer(*this, splitter_);
    draw_->onRepaint = [this] { ShowRecordStatus(); };

    word_ = new WordExportWorker(this);
    wordLibraryPath_ =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("WordLibrary"));
    connect(word_, &WordExportWorker::progress, this, [this](int done, int total) {
        status_[0]->setText(QStringLiteral("正在生成Word: %1/%2").arg(done).arg(total));
    });
    connect(word_, &WordExportWorker::finished, this,
            [this](const QString& path, const WordExportResult& r) {
                status_[0]->setText(kIdleStatus);
                if (r.cancelled) return;
                if (r.libraryMissing) {
                    prompter_.Message(nullptr, MissingLibraryMessage(), MissingLibraryCaption(),
                                      Prompter::Icon::Critical);
                    return;
                }
                if (!r.written) {
                    prompter_.Message(this, path + QLatin1Char('\n') + r.failure, MessageCaption(),
                                      Prompter::Icon::Warning);
                    return;
                }
                status_[0]->setText(QStringLiteral("Word文档已生成: %1").arg(path));
                ShowReportProblems(r.problems);
            });
    auto* placeholder = new QWidget(splitter_);  // the empty lower row; it keeps no height
    splitter_->addWidget(draw_);
    splitter_->addWidget(placeholder);
    splitter_->setHandleWidth(0);
    splitter_->handle(1)->setEnabled(false);
    splitter_->setCollapsible(0, false);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    placeholder->setMaximumHeight(0);
    setCentralWidget(splitter_);
    session_->Frame().splitterReady = 1;

    for (int id :
         {ID_EDIT_BODY_SPEED, ID_EDIT_SYSTEM_SPEED, ID_EDIT_EXPOSED_LENGTH, ID_EDIT_ANCHOR_LENGTH})
        ribbon_->Edit(id)->clear();
    SyncRibbonBoxes();
    RefreshRecentMenu();

    if (settings_) restoreState(settings_->value(QStringLiteral("Workspace/State")).toByteArray());
    UpdateCommandUi();
}

MainWindow::~MainWindow() {
    // The history goes with the window's children, after the session: it
    // must not call back into a window half gone.
    history_->Stack()->disconnect(this);
    delete history_;
}

bool MainWindow::MayClose() {
    // Every question before the window goes, in turn; any of them can keep it.
    if (!MaySwitchFile()) return false;
    // The export stops cleanly: no half document, its temporary files gone.
    return !word_->Running() ||
           prompter_.Confirm(this, QStringLiteral("Word文档正在生成，确定退出吗？"),
                             MessageCaption());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    if (word_->Running()) {
        word_->Cancel();
        word_->Wait();
    }
    if (settings_) settings_->setValue(QStringLiteral("Workspace/State"), saveState());
    QMainWindow::closeEvent(event);
}

bool MainWindow::Unsaved() const { return Frame().fileLoaded && history_->Unsaved(); }

bool MainWindow::MaySwitchFile() {
    if (!Unsaved()) return true;
    const QString name = QFileInfo(session_->CurrentPath()).fileName();
    switch (prompter_.AskSave(this, QStringLiteral("%1 的分析已修改，是否保存？").arg(name),
                              kCaption)) {
        case Prompter::SaveChoice::Save:
            return OnFileSave();
        case Prompter::SaveChoice::Discard:
            return true;
        case Prompter::SaveChoice::Cancel:
            break;
    }
    return false;
}

void MainWindow::SetStatus(const QString& text) { status_[0]->setText(text); }

// ----- commands

void MainWindow::UpdateCommandUi() {
    const CommandContext context{session_->Frame(), session_->Method(), report_.printListReady == 1,
                                 history_->Stack()->canUndo(), history_->Stack()->canRedo()};
    for (const CommandInfo& c : AllCommands()) {
        if (!ribbon_->ActionsFor(c.id).isEmpty())
            ribbon_->SetEnabled(c.id, CommandEnabled(c.id, context));
    }
    // The fill buttons show whether their half-cycles are filled.
    ribbon_->Action(ID_FILL_UPPER)->setChecked(Frame().fillUpper == 1);
    ribbon_->Action(ID_FILL_LOWER)->setChecked(Frame().fillLower == 1);
    SyncDisplayAids();
}

void MainWindow::SyncDisplayAids() {
    const FrameState& f = Frame();
    ribbon_->Action(ID_CHANNEL_AVERAGE)->setChecked(f.channelAverage == 1);
    ribbon_->Check(ID_EXP_GAIN)->setChecked(f.expGain == 1);
    QDoubleSpinBox* spin = ribbon_->Spin(ID_EXP_GAIN_FACTOR);
    if (static_cast<float>(spin->value()) != f.expGainPerMs) {
        const QSignalBlocker quiet(spin);
        spin->setValue(static_cast<double>(f.expGainPerMs));
    }
}

void MainWindow::RememberDisplayAids() {
    if (!settings_) return;
    settings_->setValue(QStringLiteral("View/ExpGain"), Frame().expGain == 1);
    settings_->setValue(QStringLiteral("View/ExpGainPerMs"), double{Frame().expGainPerMs});
}

void MainWindow::OnAutoPick(bool allChannels) {
    const RibbonValues typed = ReadRibbon();
    Session& s = *session_;
    Session::AutoPickResult result;
    Run(
        QStringLiteral("自动判读"),
        [&] {
            result = s.AutoPick(allChannels ? -1 : s.SelectedChannel(), typed);
            return result.outcome;
        },
        this);
    SetStatus(AutoPickStatusText(result));
}

void MainWindow::Show(const Outcome& out, QWidget* parent) {
    if (!out.warning.isEmpty())
        prompter_.Message(parent, out.warning, QStringLiteral("错误"), Prompter::Icon::Warning);
    if (out.lengths) WriteLengths(out.lengths->first, out.lengths->second);
    if (out.speeds) WriteSpeeds(out.speeds->first, out.speeds->second);
    if (out.panel) info_->Refresh();
    if (out.layout) {
        draw_->RepaintContainer();
        UpdateCommandUi();  // a zoom by the wheel changes what the buttons can do
    } else {
        for (int i = 0; i < 3; ++i) {
            if (out.Repaints(i)) draw_->View(i)->update();
        }
    }
}

void MainWindow::Run(const QString& undoText, const SessionCommand& command, QWidget* parent) {
    Show(history_->Record(undoText, command), parent);
    UpdateCommandUi();
}

void MainWindow::OnCommand(int id) {
    // Keys reach commands too; a command that is greyed does nothing.
    const CommandContext context{session_->Frame(), session_->Method(), report_.printListReady == 1,
                                 history_->Stack()->canUndo(), history_->Stack()->canRedo()};
    if (FindCommand(id) && !CommandEnabled(id, context)) return;
    switch (id) {
        case ID_FILE_OPEN:
            OnFileOpen();
            break;
        case ID_FILE_SAVE:
            if (Frame().fileLoaded) OnFileSave();
            break;
        case ID_FILE_PRINT_SETUP:
            OnPrintSetup();
            break;
        case ID_FILE_PRINT:
            OnPrint();
            break;
        case ID_FILE_PRINT_PREVIEW:
            OnPrintPreview();
            break;
        case ID_FILE_EXPORT_PDF:
            OnExportPdf();
            break;
        case ID_FILE_WORD_EXPORT:
            OnWordExport();
            break;
        case ID_APP_EXIT:
            close();
            break;
        case ID_CHECK_FIXED_SPEED:
        case ID_CHECK_FIXED_LENGTH:
            session_->FrameCommand(id);
            SyncRibbonBoxes();
            break;
        case ID_AUTO_PICK:
        case ID_AUTO_PICK_ALL:
            OnAutoPick(id == ID_AUTO_PICK_ALL);
            break;
        case ID_EXP_GAIN:
        case ID_EXP_GAIN_UP:
        case ID_EXP_GAIN_DOWN:
            Show(session_->FrameCommand(id), this);
            RememberDisplayAids();
            break;
        case ID_EDIT_UNDO:
            history_->Undo();
            break;
        case ID_EDIT_REDO:
            history_->Redo();
            break;
        case ID_CONTACT:
            if (!prompter_.OpenUrl(contactUrl_)) {
                prompter_.Message(this,
                                  QStringLiteral("无法启动浏览器。请在浏览器中打开：\n%1")
                                      .arg(contactUrl_.toString()),
                                  kCaption, Prompter::Icon::Warning);
            }
            break;
        case ID_APP_ABOUT: {
            AboutDialog about(this);
            prompter_.Exec(about);
            break;
        }
        default:
            Show(session_->FrameCommand(id), this);
            break;
    }
    UpdateCommandUi();
}

void MainWindow::OnPrintSetup() {
    // The report number, date and signers of this folder's last report.
    const QString folder = session_->CurrentFolder();
    if (settings_) LoadReportIssue(*settings_, folder, report_);
    ReportSettingsDialog dialog(this,
                                {report_, session_->Current(), session_->CurrentPath(), folder,
                                 session_->SelectedChannel(), tree_->RootEntries(), prompter_});
    if (prompter_.Exec(dialog) == QDialog::Accepted && settings_)
        SaveReportIssue(*settings_, folder, report_);
}

ReportJob MainWindow::MakeReportJob() const {
    ReportJob job;
    job.settings = report_;
    job.fills = {Frame().fillUpper == 1, Frame().fillLower == 1};
    // The figure takes 指数放大 when the report asks for it and the views show it.
    job.settings.expGainPerMs = Frame().expGain == 1 ? Frame().expGainPerMs : 0.0f;
    job.screenHeight = ScreenHeight();
    return job;
}

void MainWindow::ShowReportProblems(const QStringList& problems) {
    if (problems.isEmpty()) return;
    prompter_.Message(
        this, QStringLiteral("以下文件不完整或无法读取：\n") + problems.join(QLatin1Char('\n')),
        MessageCaption(), Prompter::Icon::Warning);
}

void MainWindow::OnPrint() {
    const ReportBook book = BuildReportBook(MakeReportJob());
    ReportPrinter(prompter_, this).Print(report_, book);
    draw_->RepaintContainer();
    ShowReportProblems(book.Problems());
}

void MainWindow::OnPrintPreview() {
    const ReportBook book = BuildReportBook(MakeReportJob());
    ReportPrinter(prompter_, this).Preview(report_, book);
    draw_->RepaintContainer();
    ShowReportProblems(book.Problems());
}

void MainWindow::OnExportPdf() {
    const QString path = QDir::fromNativeSeparators(
        prompter_.SaveFile(this, report_.printFolder, QStringLiteral("检测报告.pdf"),
                           QStringLiteral("PDF 文件(*.pdf)"), QStringLiteral("pdf")));
    if (path.isEmpty()) return;
    const ReportBook book = BuildReportBook(MakeReportJob());
    if (ReportPrinter(prompter_, this).ExportPdf(book, path)) ShowReportProblems(book.Problems());
}

void MainWindow::OnWordExport() {
    if (word_->Running()) {
        // Captioned with the application's name, as the instrument software does here.
        prompter_.Message(this, QStringLiteral("Word文档正在生成中！"), QStringLiteral("Ankora"),
                          Prompter::Icon::None);
        return;
    }
    // The document is Office Open XML, so it is named .docx rather than .doc.
    const QString path = QDir::fromNativeSeparators(
        prompter_.SaveFile(this, report_.printFolder, QStringLiteral("WORD文档汇总表"),
                           QStringLiteral("Word 文档(*.docx)"), QStringLiteral("docx"),
                           QStringLiteral("文件列表另存为")));
    if (path.isEmpty()) return;
    WordExportJob job;
    job.outputPath = path;
    job.report = MakeReportJob();
    const QScreen* screen = QGuiApplication::primaryScreen();
    job.bitmapDepth = BitmapDepth(screen ? screen->depth() : 32);
    job.libraryPath = wordLibraryPath_;
    word_->Start(std::move(job));
}

// ----- ribbon boxes

void MainWindow::SyncRibbonBoxes() {
    const RibbonState& r = Frame().ribbon;
    ribbon_->Check(ID_CHECK_FIXED_SPEED)->setChecked(r.fixedSpeed == 1);
    ribbon_->Check(ID_CHECK_FIXED_LENGTH)->setChecked(r.fixedLength == 1);
    ribbon_->Edit(ID_EDIT_BODY_SPEED)->setEnabled(r.speedEditsEnabled == 1);
    ribbon_->Edit(ID_EDIT_SYSTEM_SPEED)->setEnabled(r.speedEditsEnabled == 1);
    ribbon_->Edit(ID_EDIT_EXPOSED_LENGTH)->setEnabled(r.lengthEditsEnabled == 1);
    ribbon_->Edit(ID_EDIT_ANCHOR_LENGTH)->setEnabled(r.lengthEditsEnabled == 1);
}

RibbonValues MainWindow::ReadRibbon() {
    RibbonValues v;
    v.exposedLength = ReadLengthText(ribbon_->Edit(ID_EDIT_EXPOSED_LENGTH)->text());
    v.anchorLength = ReadLengthText(ribbon_->Edit(ID_EDIT_ANCHOR_LENGTH)->text());
    v.bodySpeed = ReadSpeedText(ribbon_->Edit(ID_EDIT_BODY_SPEED)->text());
    v.systemSpeed = ReadSpeedText(ribbon_->Edit(ID_EDIT_SYSTEM_SPEED)->text());
    return v;
}

void MainWindow::WriteSpeeds(int32_t bodySpeed, int32_t systemSpeed) {
    ribbon_->Edit(ID_EDIT_BODY_SPEED)->setText(FormatSpeed(bodySpeed));
    ribbon_->Edit(ID_EDIT_SYSTEM_SPEED)->setText(FormatSpeed(systemSpeed));
}

void MainWindow::WriteLengths(float exposedLength, float anchorLength) {
    ribbon_->Edit(ID_EDIT_EXPOSED_LENGTH)->setText(FormatLength(exposedLength));
    ribbon_->Edit(ID_EDIT_ANCHOR_LENGTH)->setText(FormatLength(anchorLength));
}

void MainWindow::ApplyRibbonValues() {
    const RibbonValues typed = ReadRibbon();
    Run(
        QStringLiteral("长度和波速"), [this, typed] { return session_->ApplyRibbon(typed); }, this);
}

void MainWindow::ShowRecordStatus() {
    const TestRecord& rec = session_->Current().data;
    status_[1]->setText(QStringLiteral("采样点数;%1").arg(rec.sampleCount));
    status_[2]->setText(QStringLiteral("采样间隔;%1 us").arg(rec.sampleIntervalUs));
    status_[3]->setText(QStringLiteral("高通;%1 Hz").arg(rec.highPassHz));
    status_[4]->setText(QStringLiteral("低通;%1 Hz").arg(rec.lowPassHz));
}

// ----- opening

void MainWindow::RefreshRecentMenu() { ribbon_->SetRecentFiles(recent_.Paths()); }

bool MainWindow::CanRead(const QString& path) {
    QFile f;
    if (OpenRegularFile(f, path, QIODevice::ReadOnly) != OpenProblem::None || f.size() <= 0) {
        prompter_.Message(this, QStringLiteral("无法读取文件"), kCaption, Prompter::Icon::Warning);
        return false;
    }
    return true;
}

void MainWindow::ShowFolder(const QString& path) {
    const QString folder = FolderOf(path);
    if (folder.isEmpty()) {
        prompter_.Message(this, QStringLiteral("未有选择文件，请重试！"), kCaption,
                          Prompter::Icon::Warning);
    }
    tree_->SetFolderAndPath(folder, path);
}

QString MainWindow::LastFolder() const {
    if (!settings_) return QString();
    const QString folder = settings_->value(QStringLiteral("Workspace/LastFolder")).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void MainWindow::ShowLastFolder() {
    const QString folder = LastFolder();
    if (!folder.isEmpty()) tree_->SetFolderAndPath(folder, QString());
}

void MainWindow::OnFileOpen() {
    const QString start =
        session_->CurrentFolder().isEmpty() ? LastFolder() : session_->CurrentFolder();
    const QString path =
        QDir::fromNativeSeparators(prompter_.OpenFile(this, start, MgFileFilter()));
    if (path.isEmpty() || !MaySwitchFile() || !CanRead(path)) return;
    recent_.Add(path);
    RefreshRecentMenu();
    if (!LoadSequence(path, FolderOf(path), AnchorRule::PanelAnchorLength)) return;
    ShowFolder(path);
}

bool MainWindow::OpenDocument(const QString& givenPath) {
    const QString path = QDir::fromNativeSeparators(givenPath);
    if (!QFileInfo::exists(path)) {
        prompter_.Message(this, QStringLiteral("文件不存在！"), kCaption, Prompter::Icon::Warning);
        return false;
    }
    if (!CanRead(path)) return false;
    if (!LoadSequence(path, FolderOf(path), AnchorRule::TotalMinusExposed)) return false;
    ShowFolder(path);
    return true;
}

void MainWindow::OnTreeFileClicked(const QString& path) {
    // Whatever stops the open, the highlight stays on the test on screen.
    if (!MaySwitchFile() || !CanRead(path) ||
        !LoadSequence(path, FolderOf(path), AnchorRule::TotalMinusExposed)) {
        tree_->ShowCurrent();
        return;
    }
    recent_.Add(path);
    RefreshRecentMenu();
    tree_->SetCurrentPath(path);
}

void MainWindow::OpenDropped(const QString& dropped) {
    const QFileInfo info(dropped);
    QString path = QDir::fromNativeSeparators(info.absoluteFilePath());
    if (info.isDir()) {
        const auto entries = ListTestFiles(path);
        if (entries.empty()) {
            prompter_.Message(this, QStringLiteral("文件夹中没有测试文件(*.mg)：\n%1").arg(path),
                              kCaption, Prompter::Icon::Warning);
            return;
        }
        path = JoinPath(path, entries.front().name);
    }
    if (!MaySwitchFile()) return;
    if (!OpenDocument(path)) return;
    recent_.Add(path);
    RefreshRecentMenu();
}

void MainWindow::OnHandOver(const QString& path) {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    QApplication::alert(this);
    if (!path.isEmpty()) OpenDropped(path);
}

namespace {

// The local files and folders of a drag that the window can open.
QStringList DroppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir() || (info.isFile() &&
                             info.suffix().compare(QStringLiteral("mg"), Qt::CaseInsensitive) == 0))
            paths << info.absoluteFilePath();
    }
    return paths;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedPaths(event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    OpenDropped(paths.first());  // one test is shown at a time: the first
}

void MainWindow::OnTestDeleted(const QString& path) {
    recent_.Remove(path);
    RefreshRecentMenu();
    if (path != session_->CurrentPath()) return;
    // The test on screen is gone: nothing is shown rather than a file that no longer exists.
    Show(session_->Close(), this);
    history_->Clear();
    for (int id :
         {ID_EDIT_BODY_SPEED, ID_EDIT_SYSTEM_SPEED, ID_EDIT_EXPOSED_LENGTH, ID_EDIT_ANCHOR_LENGTH})
        ribbon_->Edit(id)->clear();
    const QString idle[] = {QStringLiteral("采样点数："), QStringLiteral("采样间隔："),
                            QStringLiteral("高通："), QStringLiteral("低通：")};
    for (int i = 0; i < 4; ++i) status_[static_cast<size_t>(i + 1)]->setText(idle[i]);
    tree_->ClearCurrent();
    SetStatus(QStringLiteral("已删除 %1，视图已清空").arg(QFileInfo(path).fileName()));
    UpdateCommandUi();
}

bool MainWindow::LoadSequence(const QString& path, const QString& folder, AnchorRule rule) {
    const Session::OpenResult r = session_->Open(path, folder, rule);
    if (!r.ok) {
        prompter_.Message(this, r.message, kCaption, Prompter::Icon::Critical);
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        ChannelView* view = draw_->View(i);
        view->Relayout(view->width(), view->height());
    }
    history_->Clear();  // another test: its own history, nothing unsaved
    if (settings_) settings_->setValue(QStringLiteral("Workspace/LastFolder"), folder);
    Show(r.outcome, this);
    SetStatus(kIdleStatus);
    UpdateCommandUi();
    return true;
}

// ----- saving

bool MainWindow::OnFileSave() {
    const QString target = QDir::fromNativeSeparators(
        prompter_.SaveFile(this, session_->CurrentFolder(),
                           QFileInfo(session_->CurrentPath()).fileName(), MgFileFilter()));
    bool saved = false;
    if (!target.isEmpty()) {
        switch (session_->SaveAs(target)) {
            case SaveStatus::CannotRead:
                prompter_.Message(this, QStringLiteral("无法读取文件"), kCaption,
                                  Prompter::Icon::Warning);
                break;
            case SaveStatus::CannotCreate:
                prompter_.Message(this, CannotCreateFileMessage(), kCaption,
                                  Prompter::Icon::Warning);
                break;
            case SaveStatus::ChangedOnDisk:
                prompter_.Message(this, ChangedOnDiskMessage(), kCaption, Prompter::Icon::Warning);
                break;
            case SaveStatus::Busy:
                prompter_.Message(this, FileBusyMessage(), kCaption, Prompter::Icon::Warning);
                break;
            case SaveStatus::Ok:
                saved = true;
                history_->MarkSaved();
                SetStatus(QStringLiteral("已保存: %1").arg(QFileInfo(target).fileName()));
                break;
        }
        tree_->UpdateFile(target);  // its mark, or its new item
    }
    return saved;
}

}  // namespace ankora
