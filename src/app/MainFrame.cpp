#include "app/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>

#include "app/Icons.h"
#include "app/RecentFileList.h"
#include "app/RibbonBar.h"
#include "app/RibbonText.h"
#include "browser/FolderListing.h"
#include "browser/MyLeftTreeView.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/Prompter.h"
#include "eval/InfoView.h"
#include "record/AnalysisWriter.h"
#include "wave/DrawView.h"
#include "wave/MyView.h"

namespace ankora {

namespace {

const QString kCaption = QStringLiteral("KX-7DB");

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

CMainFrame::CMainFrame(Prompter& prompter, QSettings* settings, RecentFileList& recent)
    : prompter_(prompter), settings_(settings), recent_(recent) {
    setWindowTitle(kCaption);
    setWindowIcon(AppIcon());
    contactUrl_ = QUrl(settings_ ? settings_
                                       ->value(QStringLiteral("Contact/Url"),
                                               QStringLiteral("https://example.com/ankora/contact"))
                                       .toString()
                                 : QStringLiteral("https://example.com/ankora/contact"));

    ribbon_ = new RibbonBar(this);
    setMenuWidget(ribbon_);
    connect(ribbon_, &RibbonBar::commandTriggered, this, &CMainFrame::OnCommand);
    connect(ribbon_, &RibbonBar::recentFileChosen, this, [this](const QString& path) {
        if (!OpenDocument(path)) recent_.Remove(path);
        RefreshRecentMenu();
    });

    const QString statusTexts[] = {QStringLiteral("KX-7DB 锚杆无损检测分析软件"),
                                   QStringLiteral("采样点数："), QStringLiteral("采样间隔："),
                                   QStringLiteral("高通："), QStringLiteral("低通：")};
    for (int i = 0; i < 5; ++i) {
        status_[static_cast<size_t>(i)] = new QLabel(statusTexts[i], this);
        if (i == 0) {
            statusBar()->addWidget(status_[0], 1);
        } else {
            status_[static_cast<size_t>(i)]->setMinimumWidth(110);
            statusBar()->addPermanentWidget(status_[static_cast<size_t>(i)]);
        }
    }

    tree_ = new CMyLeftTreeView(this, prompter_);
    tree_->onOpen = [this](const QString& path) { OnTreeFileClicked(path); };
    tree_->onRenamed = [this](const QString& from, const QString& to) {
        recent_.Rename(from, to);
        if (draw_->currentPath == from) draw_->currentPath = to;
        RefreshRecentMenu();
    };
    tree_->onDeleted = [this](const QString& path) {
        recent_.Remove(path);
        RefreshRecentMenu();
    };
    QDockWidget* left =
        MakeDock(this, QStringLiteral("文件列表"), 1001, tree_, Qt::LeftDockWidgetArea);

    info_ = new CInfoView(this, [this] { return draw_->selectedChannel; });
    QDockWidget* right =
        MakeDock(this, QStringLiteral("属性操作"), 1002, info_, Qt::RightDockWidgetArea);
    resizeDocks({left, right}, {200, 230}, Qt::Horizontal);

    splitter_ = new QSplitter(Qt::Vertical, this);
    draw_ = new CDrawView(*this, splitter_);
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
    frame_.splitterReady = 1;

    for (int id : {ID_EDIT_GTSPEED, ID_EDIT_GXSPEED, ID_EDIT_OUTLEN, ID_EDIT_INLEN})
        ribbon_->Edit(id)->clear();
    SyncRibbonBoxes();
    RefreshRecentMenu();
    qApp->installEventFilter(this);

    if (settings_) restoreState(settings_->value(QStringLiteral("Workspace/State")).toByteArray());
    UpdateCommandUi();
}

CMainFrame::~CMainFrame() { qApp->removeEventFilter(this); }

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (settings_) settings_->setValue(QStringLiteral("Workspace/State"), saveState());
    QMainWindow::closeEvent(event);
}

// ----- commands

void CMainFrame::UpdateCommandUi() {
    const auto enable = [this](int id, bool on) {
        for (QAction* a : ribbon_->ActionsFor(id)) a->setEnabled(on);
    };
    const bool loaded = frame_.fileLoaded == 1;
    const bool printList = false;  // filled by the report settings
    enable(ID_FILE_SAVE, loaded);
    enable(ID_FILE_PRINT_SETUP, loaded);
    enable(ID_FILE_PRINT, printList);
    enable(ID_FILE_PRINT_PREVIEW, printList);
    enable(ID_FILE_WORD_DATA, printList);
    for (int id : {ID_MENU_DRAW, ID_MENU_LIST, ID_MENU_XIANGWEI, ID_MENU_ENERAY})
        enable(id, frame_.ModeEnabled(id));
    enable(ID_MENU_COMPRESS, frame_.CanCompress());
    enable(ID_MENU_EXPAND, frame_.CanExpand());
    // The fill buttons show whether their half-cycles are filled.
    ribbon_->Action(ID_MENU_FILLTOP)->setChecked(frame_.fillUpper == 1);
    ribbon_->Action(ID_MENU_FILLDOWN)->setChecked(frame_.fillLower == 1);
}

void CMainFrame::SetZoomOfViews() {
    for (int i = 0; i < 3; ++i) draw_->View(i)->State().zoom = frame_.Zoom();
}

void CMainFrame::OnCommand(int id) {
    switch (id) {
        case ID_FILE_OPEN:
            OnFileOpen();
            break;
        case ID_FILE_SAVE:
            if (frame_.fileLoaded) OnFileSave();
            break;
        case ID_FILE_PRINT_SETUP:
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW:
        case ID_FILE_WORD_DATA:
            break;  // the report comes with its own window
        case ID_APP_EXIT:
            close();
            break;
        case ID_MENU_DRAW:
        case ID_MENU_LIST:
        case ID_MENU_XIANGWEI:
        case ID_MENU_ENERAY:
            draw_->spectralMode = frame_.SetViewMode(id);
            draw_->RepaintContainer();
            break;
        case ID_MENU_COMPRESS:
            if (frame_.Compress()) SetZoomOfViews();
            draw_->RepaintContainer();
            break;
        case ID_MENU_EXPAND:
            if (frame_.Expand()) SetZoomOfViews();
            draw_->RepaintContainer();
            break;
        case ID_MENU_FILLTOP:
            frame_.ToggleFillUpper();
            draw_->RepaintContainer();
            break;
        case ID_MENU_FILLDOWN:
            frame_.ToggleFillLower();
            draw_->RepaintContainer();
            break;
        case ID_CHECK_SPEED:
            frame_.ribbon.ToggleFixedSpeed();
            SyncRibbonBoxes();
            break;
        case ID_CHECK_LEN:
            frame_.ribbon.ToggleFixedLength();
            SyncRibbonBoxes();
            break;
        case ID_CONTACT:
            prompter_.OpenUrl(contactUrl_);
            break;
        case ID_APP_ABOUT: {
            CAboutDlg about(this);
            prompter_.Exec(about);
            break;
        }
        default:
            break;
    }
    UpdateCommandUi();
}

// ----- ribbon boxes

void CMainFrame::SyncRibbonBoxes() {
    const RibbonState& r = frame_.ribbon;
    ribbon_->Check(ID_CHECK_SPEED)->setChecked(r.fixedSpeed == 1);
    ribbon_->Check(ID_CHECK_LEN)->setChecked(r.fixedLength == 1);
    ribbon_->Edit(ID_EDIT_GTSPEED)->setEnabled(r.speedEditsEnabled == 1);
    ribbon_->Edit(ID_EDIT_GXSPEED)->setEnabled(r.speedEditsEnabled == 1);
    ribbon_->Edit(ID_EDIT_OUTLEN)->setEnabled(r.lengthEditsEnabled == 1);
    ribbon_->Edit(ID_EDIT_INLEN)->setEnabled(r.lengthEditsEnabled == 1);
}

RibbonValues CMainFrame::ReadRibbon() {
    RibbonValues v;
    v.exposedLength = ReadLengthText(ribbon_->Edit(ID_EDIT_OUTLEN)->text());
    v.anchorLength = ReadLengthText(ribbon_->Edit(ID_EDIT_INLEN)->text());
    v.bodySpeed = ReadSpeedText(ribbon_->Edit(ID_EDIT_GTSPEED)->text());
    v.systemSpeed = ReadSpeedText(ribbon_->Edit(ID_EDIT_GXSPEED)->text());
    return v;
}

void CMainFrame::WriteSpeeds(int32_t bodySpeed, int32_t systemSpeed) {
    ribbon_->Edit(ID_EDIT_GTSPEED)->setText(FormatSpeed(bodySpeed));
    ribbon_->Edit(ID_EDIT_GXSPEED)->setText(FormatSpeed(systemSpeed));
}

void CMainFrame::WriteLengths(float exposedLength, float anchorLength) {
    ribbon_->Edit(ID_EDIT_OUTLEN)->setText(FormatLength(exposedLength));
    ribbon_->Edit(ID_EDIT_INLEN)->setText(FormatLength(anchorLength));
}

void CMainFrame::ApplyRibbonValues() {
    const RibbonValues v = ReadRibbon();
    if (!frame_.fileLoaded) return;
    const int ch = draw_->selectedChannel;
    if (ch < 0 || ch > 2) return;
    draw_->View(ch)->ApplyRibbon(v, frame_.ribbon.fixedSpeed == 1, frame_.ribbon.fixedLength == 1);
    draw_->RepaintContainer();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            const auto within = [w](QWidget* box) {
                return box && (w == box || box->isAncestorOf(w));
            };
            const bool speedBox =
                within(ribbon_->Edit(ID_EDIT_GTSPEED)) || within(ribbon_->Edit(ID_EDIT_GXSPEED));
            const bool lengthBox =
                within(ribbon_->Edit(ID_EDIT_OUTLEN)) || within(ribbon_->Edit(ID_EDIT_INLEN));
            RibbonState& r = frame_.ribbon;
            if (speedBox) r.speedEditTouched = 1;
            if (lengthBox) r.lengthEditTouched = 1;
            if (draw_->selectedChannel >= 0) {
                if (!speedBox && r.speedEditTouched) {
                    r.speedEditTouched = 0;
                    ApplyRibbonValues();
                }
                if (!lengthBox && r.lengthEditTouched) {
                    r.lengthEditTouched = 0;
                    ApplyRibbonValues();
                }
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ----- the panel

int32_t CMainFrame::PanelMethod() { return info_->Method(); }

void CMainFrame::PanelShowResult(int32_t percent, int ch, float totalLength, float anchorLength) {
    info_->ShowResult(percent, ch, totalLength, anchorLength,
                      draw_->Current().data.instrBoltLength);
}

void CMainFrame::PanelShowStored(int ch, float anchorLength) {
    info_->ShowStoredResult(ch, anchorLength);
}

void CMainFrame::PanelClear() { info_->ClearResult(); }

void CMainFrame::ShowRecordStatus(const CFileData& rec) {
    status_[1]->setText(QStringLiteral("采样点数;%1").arg(rec.sampleCount));
    status_[2]->setText(QStringLiteral("采样间隔;%1 us").arg(rec.sampleIntervalUs));
    status_[3]->setText(QStringLiteral("高通;%1 Hz").arg(rec.highPassHz));
    status_[4]->setText(QStringLiteral("低通;%1 Hz").arg(rec.lowPassHz));
}

// ----- opening

void CMainFrame::RefreshRecentMenu() { ribbon_->SetRecentFiles(recent_.Paths()); }

bool CMainFrame::CanRead(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() <= 0) {
        prompter_.Message(this, QStringLiteral("无法读取文件"), kCaption, Prompter::Icon::Warning);
        return false;
    }
    return true;
}

void CMainFrame::ShowFolder(const QString& path) {
    const QString folder = FolderOf(path);
    if (folder.isEmpty()) {
        prompter_.Message(this, QStringLiteral("未有选择文件，请重试！"), kCaption,
                          Prompter::Icon::Warning);
    }
    tree_->SetFolderAndPath(folder, path);
}

void CMainFrame::OnFileOpen() {
    const QString path =
        QDir::fromNativeSeparators(prompter_.OpenFile(this, draw_->currentFolder, MgFileFilter()));
    if (path.isEmpty() || !CanRead(path)) return;
    recent_.Add(path);
    RefreshRecentMenu();
    if (!LoadSequence(path, FolderOf(path), AnchorRule::PanelAnchorLength)) return;
    ShowFolder(path);
}

bool CMainFrame::OpenDocument(const QString& givenPath) {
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

void CMainFrame::OnTreeFileClicked(const QString& path) {
    if (!CanRead(path)) return;
    if (!LoadSequence(path, FolderOf(path), AnchorRule::TotalMinusExposed)) return;
    recent_.Add(path);
    RefreshRecentMenu();
    tree_->SetCurrentPath(path);
}

bool CMainFrame::LoadSequence(const QString& path, const QString& folder, AnchorRule rule) {
    TestFile& file = draw_->Current();
    const TestFile::ReadResult r = file.Read(path);
    if (!r) {
        prompter_.Message(this, r.message, kCaption, Prompter::Icon::Critical);
        return false;
    }
    frame_.fileLoaded = 1;
    CFileData& rec = file.data;
    for (int i = 0; i < 3; ++i) {
        CMyView* view = draw_->View(i);
        const auto s = static_cast<size_t>(i);
        frame_.spectrumResult = LoadChannel(view->State(), rec, i, rule, draw_->defectStartCount[s],
                                            draw_->defectEndCount[s]);
        view->Relayout(view->width(), view->height());
    }
    info_->LoadFromRecord(rec);

    WriteSpeeds(rec.bodySpeed, rec.analysisSaved != 0 ? rec.systemSpeed : rec.instrSystemSpeed);
    if (rec.analysisSaved != 0) {
        const auto cc = static_cast<size_t>(BoundedChannel(rec.currentChannel));
        WriteLengths(rec.exposedLength[cc], rec.totalLength[cc] - rec.exposedLength[cc]);
    } else {
        WriteLengths(rec.instrExposedLength, rec.instrBoltLength - rec.instrExposedLength);
    }
    draw_->currentPath = path;
    draw_->currentFolder = folder;
    draw_->RepaintContainer();
    UpdateCommandUi();
    return true;
}

// ----- saving

void CMainFrame::OnFileSave() {
    const QString target = QDir::fromNativeSeparators(prompter_.SaveFile(
        this, draw_->currentFolder, QFileInfo(draw_->currentPath).fileName(), MgFileFilter()));
    if (!target.isEmpty()) {
        SavedAnalysis a;
        for (int i = 0; i < 3; ++i) {
            const ChannelState& c = draw_->View(i)->State();
            SavedChannel& s = a.channels[static_cast<size_t>(i)];
            s.headPos = c.headPos, s.freeEndPos = c.freeEndPos, s.bottomPos = c.bottomPos;
            s.headSet = c.headSet, s.freeEndSet = c.freeEndSet, s.bottomSet = c.bottomSet;
            s.defectStart = c.defectStart;
            s.defectEnd = c.defectEnd;
            s.exposedLength = c.exposedLength;
            s.totalLength = c.totalLength;
            s.filterHz = c.filterHz;
            s.maxAmplitude = c.maxAmplitude;
            s.incidentEnd = c.incidentEnd;
            s.reflectedEnd = c.reflectedEnd;
        }
        const EvaluationModel& m = info_->Model();
        a.compactnessPct = m.compactnessPct;
        a.qualityGrade = m.qualityGrade;
        a.compactnessGrade = m.compactnessGrade;
        a.panelAnchorLength = m.anchorLength;
        a.currentChannel = draw_->selectedChannel;
        a.instrSystemSpeed = draw_->Current().data.instrSystemSpeed;
        const ChannelState& current = draw_->View(BoundedChannel(draw_->selectedChannel))->State();
        a.bodySpeed = current.bodySpeed;
        a.systemSpeed = current.systemSpeed;
        switch (SaveAnalysisCopy(draw_->currentPath, target, a, draw_->Current().data.rawSamples)) {
            case SaveStatus::CannotRead:
                prompter_.Message(this, QStringLiteral("无法读取文件"), kCaption,
                                  Prompter::Icon::Warning);
                break;
            case SaveStatus::CannotCreate:
                prompter_.Message(this, QStringLiteral("无法创建文件"), kCaption,
                                  Prompter::Icon::Warning);
                break;
            case SaveStatus::ChangedOnDisk:
                prompter_.Message(this, ChangedOnDiskMessage(), kCaption, Prompter::Icon::Warning);
                break;
            case SaveStatus::Ok:
                break;
        }
    }
    tree_->Rebuild();
}

}  // namespace ankora
