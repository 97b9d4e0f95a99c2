#pragma once

#include <QMainWindow>
#include <QUrl>
#include <memory>

#include "analysis/ChannelLoad.h"
#include "report/ReportPainter.h"
#include "report/ReportSettings.h"
#include "session/Session.h"
#include "wave/WaveHost.h"

class QLabel;
class QSettings;
class QSplitter;

namespace ankora {

class ChannelContainer;
class EvaluationPanel;
class FileTree;
class RecentFileList;
class RibbonBar;
class UndoHistory;
class WordExportWorker;

// The main window: ribbon, status bar, the file tree and the evaluation panel
// in docks, the channel views in the middle. It routes commands to the session
// and shows their outcomes.
class MainWindow : public QMainWindow, public WaveHost {
    Q_OBJECT
public:
    MainWindow(Prompter& prompter, QSettings* settings, RecentFileList& recent);
    ~MainWindow() override;

    // WaveHost
    Session& GetSession() override { return *session_; }
    Prompter& Prompt() override { return prompter_; }
    RibbonValues ReadRibbon() override;
    void Show(const Outcome& outcome, QWidget* parent) override;
    void Run(const QString& undoText, const SessionCommand& command, QWidget* parent) override;
    void RunCommand(int id) override { OnCommand(id); }

    const FrameState& Frame() const { return session_->Frame(); }
    ChannelContainer* Container() const { return draw_; }
    EvaluationPanel* EvalPanel() const { return info_; }
    FileTree* Tree() const { return tree_; }
    RibbonBar* Ribbon() const { return ribbon_; }
    QLabel* StatusElement(int index) const { return status_[static_cast<size_t>(index)]; }
    UndoHistory* History() const { return history_; }
    // The open test's analysis has changes that are not saved.
    bool Unsaved() const;

    void OnCommand(int id);
    void UpdateCommandUi();

    // Opening a test file: the open command, the file named on the command
    // line or chosen from the recent list (false when it was not read), and a
    // click in the file tree.
    void OnFileOpen();
    bool OpenDocument(const QString& path);
    void OnTreeFileClicked(const QString& path);
    // A file or folder dropped on the window, or handed over by a second
    // launch: opened after asking about unsaved work; a folder opens its first test.
    void OpenDropped(const QString& path);
    // A second launch: the window comes to the front, and opens the file it was given.
    void OnHandOver(const QString& path);
    // The folder of the last test opened, kept for the next start.
    QString LastFolder() const;
    // At start without a file: the tree shows the last folder again.
    void ShowLastFolder();
    // Saving the analysis into a copy of the current file (or the file itself);
    // false when nothing was saved.
    bool OnFileSave();
    // Unsaved work before another test is shown: 保存 / 不保存 / 取消. False to stay.
    bool MaySwitchFile();
    // Typed ribbon values take effect on the selected channel.
    void ApplyRibbonValues();
    // 自动判读: head, free end and bottom of the selected channel, or of all
    // three, placed as one undoable step; the status bar tells how sure.
    void OnAutoPick(bool allChannels);

    void SetContactUrl(const QUrl& url) { contactUrl_ = url; }

    ReportSettings& Report() { return report_; }
    // 打印设置: the report settings dialog, modal.
    void OnPrintSetup();
    // The report of the print list: printed, previewed, or exported as PDF.
    void OnPrint();
    void OnPrintPreview();
    void OnExportPdf();
    // 生成Word: the document of the print list, made on a worker thread.
    void OnWordExport();
    class WordExportWorker* WordWorker() const {
        return word_;
    }
    // Where the export looks for the report-writing library (tests point it elsewhere).
    void SetWordLibraryPath(const QString& path) { wordLibraryPath_ = path; }

    // What a report job draws with, taken now on this (the screen's) thread.
    ReportJob MakeReportJob() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Whether the window may close now (asks about unsaved work).
    bool MayClose();

private:
    bool CanRead(const QString& path);
    bool LoadSequence(const QString& path, const QString& folder, AnchorRule rule);
    void ShowFolder(const QString& path);
    void OnTestDeleted(const QString& path);
    void SetStatus(const QString& text);
    void ShowRecordStatus();
    void SyncRibbonBoxes();
    // The display aids as the ribbon shows them, and kept for the next start.
    void SyncDisplayAids();
    void RememberDisplayAids();
    void RefreshRecentMenu();
    void WriteSpeeds(int32_t bodySpeed, int32_t systemSpeed);
    void WriteLengths(float exposedLength, float anchorLength);
    // After a report or an export: the listed files that are damaged or unreadable.
    void ShowReportProblems(const QStringList& problems);

    Prompter& prompter_;
    QSettings* settings_;
    RecentFileList& recent_;
    std::unique_ptr<Session> session_;
    UndoHistory* history_ = nullptr;
    ReportSettings report_;
    WordExportWorker* word_ = nullptr;
    QString wordLibraryPath_;
    RibbonBar* ribbon_;
    ChannelContainer* draw_;
    EvaluationPanel* info_;
    FileTree* tree_;
    QSplitter* splitter_;
    std::array<QLabel*, 5> status_{};
    QUrl contactUrl_;
};

}  // namespace ankora
