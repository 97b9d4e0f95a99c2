#include "app/RibbonBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/ExpGain.h"
#include "dialogs/Icons.h"
#include "session/Commands.h"

namespace ankora {

RibbonBar::RibbonBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setDocumentMode(true);
    layout->addWidget(tabs_);

    appButton_ = new QToolButton(this);
    appButton_->setText(QStringLiteral("文件"));
    appButton_->setIcon(AppIcon());
    appButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    appButton_->setPopupMode(QToolButton::InstantPopup);
    appButton_->setToolTip(QStringLiteral("文件 (Alt+F)"));
    appMenu_ = new QMenu(appButton_);
    appButton_->setMenu(appMenu_);
    tabs_->setCornerWidget(appButton_, Qt::TopLeftCorner);

    for (const CommandInfo& c : AllCommands()) {
        if (!c.menuText || c.id == ID_APP_EXIT) continue;
        QAction* a = appMenu_->addAction(GlyphIcon(c.glyph), QString::fromUtf16(c.menuText));
        a->setData(c.id);
        all_.insert(c.id, a);
        connect(a, &QAction::triggered, this, [this, id = c.id] { Q_EMIT commandTriggered(id); });
    }
    appMenu_->addSeparator();
    recentAnchor_ = appMenu_->addSection(QStringLiteral("最近使用的文档"));
    appMenu_->addSeparator();
    QAction* exit = appMenu_->addAction(QString::fromUtf16(FindCommand(ID_APP_EXIT)->menuText));
    exit->setData(ID_APP_EXIT);
    all_.insert(ID_APP_EXIT, exit);
    connect(exit, &QAction::triggered, this, [this] { Q_EMIT commandTriggered(ID_APP_EXIT); });

    auto* home = new QWidget(tabs_);
    auto* homeLayout = new QHBoxLayout(home);
    homeLayout->setContentsMargins(2, 2, 2, 2);
    homeLayout->setSpacing(2);
    AddLargeButtons(AddPanel(home, QStringLiteral("文件")),
                    {ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
                     ID_FILE_EXPORT_PDF, ID_FILE_PRINT_SETUP, ID_FILE_WORD_EXPORT});
    QWidget* view = AddPanel(home, QStringLiteral("视图"));
    AddLargeButtons(view, {ID_VIEW_TIME, ID_VIEW_SPECTRUM, ID_VIEW_PHASE, ID_VIEW_ENERGY});
    AddLargeButtons(view, {ID_ZOOM_OUT, ID_ZOOM_IN}, true);
    AddLargeButtons(view, {ID_FILL_UPPER, ID_FILL_LOWER}, true);
    AddBoxes(AddPanel(home, QStringLiteral("波速")), ID_EDIT_BODY_SPEED,
             QStringLiteral("杆体波速(m/s)"), ID_EDIT_SYSTEM_SPEED, QStringLiteral("杆系波速(m/s)"),
             ID_CHECK_FIXED_SPEED, QStringLiteral("定波速"));
    AddBoxes(AddPanel(home, QStringLiteral("长度")), ID_EDIT_EXPOSED_LENGTH,
             QStringLiteral("外露长度(m)"), ID_EDIT_ANCHOR_LENGTH, QStringLiteral("锚固长度(m)"),
             ID_CHECK_FIXED_LENGTH, QStringLiteral("定杆长"));
    AddLargeButtons(AddPanel(home, QStringLiteral("判读")), {ID_AUTO_PICK, ID_AUTO_PICK_ALL});
    QWidget* aids = AddPanel(home, QStringLiteral("辅助显示"));
    AddLargeButtons(aids, {ID_CHANNEL_AVERAGE});
    AddExpGainBox(aids);
    homeLayout->addStretch();
    tabs_->addTab(home, QStringLiteral("主页"));
    tabs_->setTabToolTip(0, QStringLiteral("主页 (Alt+H)"));

    auto* help = new QWidget(tabs_);
    auto* helpLayout = new QHBoxLayout(help);
    helpLayout->setContentsMargins(2, 2, 2, 2);
    AddLargeButtons(AddPanel(help, QStringLiteral("帮助")), {ID_APP_ABOUT, ID_CONTACT});
    helpLayout->addStretch();
    tabs_->addTab(help, QStringLiteral("帮助"));

    // Key tips: F opens the application menu, H the home category.
    auto* keyF = new QAction(this);
    keyF->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));
    connect(keyF, &QAction::triggered, appButton_, &QToolButton::showMenu);
    auto* keyH = new QAction(this);
    keyH->setShortcut(QKeySequence(Qt::ALT | Qt::Key_H));
    connect(keyH, &QAction::triggered, this, [this] { tabs_->setCurrentIndex(0); });
    addAction(keyF);
    addAction(keyH);
    // Commands without a button of their own (undo, redo) take their keys
    // through the application menu's item.
    for (const CommandInfo& c : AllCommands()) {
        if (!c.shortcut || actions_.contains(c.id)) continue;
        if (QAction* item = all_.value(c.id)) {
            item->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
            addAction(item);
        }
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    qApp->installEventFilter(this);
}

RibbonBar::~RibbonBar() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool RibbonBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return QWidget::eventFilter(watched, event);
    const auto within = [w](QWidget* box) { return box && (w == box || box->isAncestorOf(w)); };
    const bool speedBox = within(Edit(ID_EDIT_BODY_SPEED)) || within(Edit(ID_EDIT_SYSTEM_SPEED));
    const bool lengthBox =
        within(Edit(ID_EDIT_EXPOSED_LENGTH)) || within(Edit(ID_EDIT_ANCHOR_LENGTH));
    if (speedBox) speedEditTouched_ = true;
    if (lengthBox) lengthEditTouched_ = true;
    if (!speedBox && speedEditTouched_) {
        speedEditTouched_ = false;
        Q_EMIT typedValuesApply();
    }
    if (!lengthBox && lengthEditTouched_) {
        lengthEditTouched_ = false;
        Q_EMIT typedValuesApply();
    }
    return QWidget::eventFilter(watched, event);
}

void RibbonBar::SetEnabled(int id, bool on) {
    for (QAction* a : ActionsFor(id)) a->setEnabled(on);
}

QAction* RibbonBar::MakeAction(int id) {
    const CommandInfo* c = FindCommand(id);
    const QString text = CommandText(id);
    const QString tip = CommandTip(id).isEmpty() ? text : CommandTip(id);
    auto* a = new QAction(GlyphIcon(c ? c->glyph : Glyph::None), text, this);
    a->setData(id);
    const QString description = CommandDescription(id);
    a->setToolTip(
        description.isEmpty() || description == tip ? tip : tip + QLatin1Char('\n') + description);
    a->setStatusTip(description);
    if (c && c->shortcut) {
        a->setShortcut(QKeySequence(QString::fromLatin1(c->shortcut)));
        // The key works whatever category is shown: the ribbon itself is
        // always visible, the button's page is not.
        addAction(a);
    }
    if (c && c->checkable) a->setCheckable(true);
    actions_.insert(id, a);
    all_.insert(id, a);
    connect(a, &QAction::triggered, this, [this, id] {
        // 自动判读 with Shift held picks all three channels.
        if (id == ID_AUTO_PICK && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)) {
            Q_EMIT commandTriggered(ID_AUTO_PICK_ALL);
            return;
        }
        Q_EMIT commandTriggered(id);
    });
    return a;
}

QWidget* RibbonBar::AddPanel(QWidget* page, const QString& title) {
    auto* frame = new QFrame(page);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setObjectName(title);
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(4, 2, 4, 1);
    outer->setSpacing(1);
    auto* content = new QWidget(frame);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    outer->addWidget(content, 1);
    auto* label = new QLabel(title, frame);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #555;"));
    outer->addWidget(label);
    static_cast<QHBoxLayout*>(page->layout())->addWidget(frame);
    panels_.append({tabs_->count(), title, content});
    return content;
}

void RibbonBar::AddLargeButtons(QWidget* panel, std::initializer_list<int> ids,
                                bool separatorFirst) {
    auto* row = static_cast<QHBoxLayout*>(panel->layout());
    if (separatorFirst) {
        auto* sep = new QFrame(panel);
        sep->setFrameShape(QFrame::VLine);
        sep->setFrameShadow(QFrame::Sunken);
        row->addWidget(sep);
    }
    for (int id : ids) {
        auto* button = new QToolButton(panel);
        button->setDefaultAction(MakeAction(id));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setAutoRaise(true);
        button->setMinimumWidth(52);
        row->addWidget(button);
    }
}

void RibbonBar::AddBoxes(QWidget* panel, int edit1, const QString& label1, int edit2,
                         const QString& label2, int check, const QString& checkText) {
    auto* grid = new QGridLayout;
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(3);
    const std::pair<int, QString> rows[] = {{edit1, label1}, {edit2, label2}};
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(new QLabel(rows[r].second, panel), r, 0);
        auto* edit = new QLineEdit(panel);
        edit->setFixedWidth(90);
        edit->setProperty("commandId", rows[r].first);
        edits_.insert(rows[r].first, edit);
        // Enter, Tab or any other way out of the box applies what was typed.
        const bool speed =
            rows[r].first == ID_EDIT_BODY_SPEED || rows[r].first == ID_EDIT_SYSTEM_SPEED;
        connect(edit, &QLineEdit::editingFinished, this, [this, speed] {
            (speed ? speedEditTouched_ : lengthEditTouched_) = false;
            Q_EMIT typedValuesApply();
        });
        grid->addWidget(edit, r, 1);
    }
    auto* box = new QCheckBox(checkText, panel);
    box->setProperty("commandId", check);
    checks_.insert(check, box);
    connect(box, &QCheckBox::clicked, this, [this, check] { Q_EMIT commandTriggered(check); });
    grid->addWidget(box, 2, 0, 1, 2);
    static_cast<QHBoxLayout*>(panel->layout())->addLayout(grid);
}

void RibbonBar::AddExpGainBox(QWidget* panel) {
    auto* grid = new QGridLayout;
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(3);
    auto* box = new QCheckBox(CommandText(ID_EXP_GAIN), panel);
    box->setProperty("commandId", ID_EXP_GAIN);
    box->setToolTip(CommandTip(ID_EXP_GAIN) + QLatin1Char('\n') + CommandDescription(ID_EXP_GAIN));
    checks_.insert(ID_EXP_GAIN, box);
    connect(box, &QCheckBox::clicked, this, [this] { Q_EMIT commandTriggered(ID_EXP_GAIN); });
    grid->addWidget(box, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("系数(1/ms)"), panel), 1, 0);
    auto* spin = new QDoubleSpinBox(panel);
    spin->setRange(0.0, kExpGainMaxPerMs);
    spin->setSingleStep(kExpGainStepPerMs);
    spin->setDecimals(1);
    spin->setFixedWidth(70);
    spin->setProperty("commandId", ID_EXP_GAIN_FACTOR);
    spin->setToolTip(QStringLiteral("指数放大系数 a（每毫秒）"));
    spins_.insert(ID_EXP_GAIN_FACTOR, spin);
    connect(spin, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { Q_EMIT expGainEdited(v); });
    grid->addWidget(spin, 1, 1);
    static_cast<QHBoxLayout*>(panel->layout())->addLayout(grid);
}

QStringList RibbonBar::CategoryNames() const {
    QStringList names;
    for (int i = 0; i < tabs_->count(); ++i) names << tabs_->tabText(i);
    return names;
}

QStringList RibbonBar::PanelNames(int category) const {
    QStringList names;
    for (const Panel& p : panels_) {
        if (p.category == category) names << p.title;
    }
    return names;
}

QStringList RibbonBar::PanelButtonTexts(int category, int panel) const {
    QStringList texts;
    int index = 0;
    for (const Panel& p : panels_) {
        if (p.category != category) continue;
        if (index++ != panel) continue;
        for (QToolButton* b : p.content->findChildren<QToolButton*>()) texts << b->text();
    }
    return texts;
}

void RibbonBar::SetRecentFiles(const QStringList& paths) {
    for (QAction* a : recentActions_) {
        appMenu_->removeAction(a);
        a->deleteLater();
    }
    recentActions_.clear();
    QAction* before = nullptr;
    const QList<QAction*> items = appMenu_->actions();
    const qsizetype anchor = items.indexOf(recentAnchor_);
    if (anchor >= 0 && anchor + 1 < items.size()) before = items[anchor + 1];
    for (int i = 0; i < paths.size(); ++i) {
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(paths[i]), appMenu_);
        a->setData(paths[i]);
        connect(a, &QAction::triggered, this,
                [this, path = paths[i]] { Q_EMIT recentFileChosen(path); });
        appMenu_->insertAction(before, a);
        recentActions_.append(a);
    }
}

}  // namespace ankora
