#include "app/RibbonBar.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/CommandIds.h"
#include "app/Icons.h"

namespace ankora {

namespace {

// The string resources of the commands: description, a line break, tooltip.
QString CommandString(int id) {
    switch (id) {
        case ID_FILE_OPEN:
            return QStringLiteral("打开现有文档\n打开");
        case ID_FILE_SAVE:
            return QStringLiteral("保存活动文档\n保存");
        case ID_FILE_PRINT:
            return QStringLiteral("打印活动文档\n打印");
        case ID_FILE_PRINT_PREVIEW:
            return QStringLiteral("显示整页\n打印预览");
        case ID_FILE_PRINT_SETUP:
            return QStringLiteral("设置报告内容和打印选项\n打印设置");
        case ID_APP_ABOUT:
            return QStringLiteral("显示程序信息和版本号\n版本号");
        case ID_APP_EXIT:
            return QStringLiteral("退出应用程序\n退出");
        case ID_MENU_DRAW:
            return QStringLiteral("\t\n时域分析 ( S )");
        case ID_MENU_LIST:
            return QStringLiteral("\t\n频谱分析 ( Y )");
        case ID_MENU_XIANGWEI:
            return QStringLiteral("\t\n相位分析 ( X )");
        case ID_MENU_ENERAY:
            return QStringLiteral("\t\n瞬时能量 ( E )");
        case ID_MENU_COMPRESS:
            return QStringLiteral("\t\n压缩 ( [ )");
        case ID_MENU_EXPAND:
            return QStringLiteral("\t\n拉伸 ( ] )");
        case ID_MENU_FILLTOP:
            return QStringLiteral("\t\n填充上半周");
        case ID_MENU_FILLDOWN:
            return QStringLiteral("\t\n填充下半周");
        case ID_FILE_WORD_DATA:
            return QStringLiteral("\t\n生成Word文档");
        case ID_CONTACT:
            return QStringLiteral("\tAnkora\n联系我们");
        default:
            return QString();
    }
}

}  // namespace

QString CommandTip(int id) {
    const QString s = CommandString(id);
    const qsizetype nl = s.indexOf(QLatin1Char('\n'));
    return nl < 0 ? s : s.mid(nl + 1);
}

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

    const struct {
        int id;
        const char16_t* text;
    } menuItems[] = {{ID_FILE_OPEN, u"打开(&O)..."},
                     {ID_FILE_SAVE, u"保存(&S)"},
                     {ID_FILE_PRINT, u"打印(&P)"},
                     {ID_FILE_PRINT_PREVIEW, u"打印预览(&V)"},
                     {ID_FILE_PRINT_SETUP, u"打印设置(&R)"}};
    for (const auto& item : menuItems) {
        QAction* a = appMenu_->addAction(CommandIcon(item.id), QString::fromUtf16(item.text));
        a->setData(item.id);
        all_.insert(item.id, a);
        connect(a, &QAction::triggered, this,
                [this, id = item.id] { Q_EMIT commandTriggered(id); });
    }
    appMenu_->addSeparator();
    recentAnchor_ = appMenu_->addSection(QStringLiteral("最近使用的文档"));
    appMenu_->addSeparator();
    QAction* exit = appMenu_->addAction(QStringLiteral("退出(&X)"));
    exit->setData(ID_APP_EXIT);
    all_.insert(ID_APP_EXIT, exit);
    connect(exit, &QAction::triggered, this, [this] { Q_EMIT commandTriggered(ID_APP_EXIT); });

    auto* home = new QWidget(tabs_);
    auto* homeLayout = new QHBoxLayout(home);
    homeLayout->setContentsMargins(2, 2, 2, 2);
    homeLayout->setSpacing(2);
    AddLargeButtons(AddPanel(home, QStringLiteral("文件")),
                    {ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
                     ID_FILE_PRINT_SETUP, ID_FILE_WORD_DATA});
    QWidget* view = AddPanel(home, QStringLiteral("视图"));
    AddLargeButtons(view, {ID_MENU_DRAW, ID_MENU_LIST, ID_MENU_XIANGWEI, ID_MENU_ENERAY});
    AddLargeButtons(view, {ID_MENU_COMPRESS, ID_MENU_EXPAND}, true);
    AddLargeButtons(view, {ID_MENU_FILLTOP, ID_MENU_FILLDOWN}, true);
    AddBoxes(AddPanel(home, QStringLiteral("波速")), ID_EDIT_GTSPEED,
             QStringLiteral("杆体波速(m/s)"), ID_EDIT_GXSPEED, QStringLiteral("杆系波速(m/s)"),
             ID_CHECK_SPEED, QStringLiteral("定波速"));
    AddBoxes(AddPanel(home, QStringLiteral("长度")), ID_EDIT_OUTLEN, QStringLiteral("外露长度(m)"),
             ID_EDIT_INLEN, QStringLiteral("锚固长度(m)"), ID_CHECK_LEN, QStringLiteral("定杆长"));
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
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QAction* RibbonBar::MakeAction(int id, const QString& text, const QString& tip) {
    auto* a = new QAction(CommandIcon(id), text, this);
    a->setData(id);
    const QString s = CommandString(id);
    const QString description = s.section(QLatin1Char('\n'), 0, 0).trimmed();
    a->setToolTip(
        description.isEmpty() || description == tip ? tip : tip + QLatin1Char('\n') + description);
    a->setStatusTip(description);
    actions_.insert(id, a);
    all_.insert(id, a);
    connect(a, &QAction::triggered, this, [this, id] { Q_EMIT commandTriggered(id); });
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
    static const QMap<int, QString> texts = {
        {ID_FILE_OPEN, QStringLiteral("打开")},
        {ID_FILE_SAVE, QStringLiteral("保存")},
        {ID_FILE_PRINT, QStringLiteral("打印")},
        {ID_FILE_PRINT_PREVIEW, QStringLiteral("打印预览")},
        {ID_FILE_PRINT_SETUP, QStringLiteral("打印设置")},
        {ID_FILE_WORD_DATA, QStringLiteral("生成Word")},
        {ID_MENU_DRAW, QStringLiteral("时域分析")},
        {ID_MENU_LIST, QStringLiteral("频谱分析")},
        {ID_MENU_XIANGWEI, QStringLiteral("相位分析")},
        {ID_MENU_ENERAY, QStringLiteral("瞬时能量")},
        {ID_MENU_COMPRESS, QStringLiteral("压缩")},
        {ID_MENU_EXPAND, QStringLiteral("拉伸")},
        {ID_MENU_FILLTOP, QStringLiteral("填充上半周")},
        {ID_MENU_FILLDOWN, QStringLiteral("填充下半周")},
        {ID_APP_ABOUT, QStringLiteral("版本号")},
        {ID_CONTACT, QStringLiteral("联系我们")},
    };
    for (int id : ids) {
        const QString text = texts.value(id);
        QAction* a = MakeAction(id, text, CommandTip(id).isEmpty() ? text : CommandTip(id));
        // The fill buttons stay pressed while their half-cycles are filled.
        if (id == ID_MENU_FILLTOP || id == ID_MENU_FILLDOWN) a->setCheckable(true);
        auto* button = new QToolButton(panel);
        button->setDefaultAction(a);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setAutoRaise(true);
        button->setMinimumWidth(52);
        row->addWidget(button);
    }
    // The accelerators of the file commands.
    if (QAction* a = actions_.value(ID_FILE_OPEN))
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    if (QAction* a = actions_.value(ID_FILE_SAVE))
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    if (QAction* a = actions_.value(ID_FILE_PRINT))
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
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
        grid->addWidget(edit, r, 1);
    }
    auto* box = new QCheckBox(checkText, panel);
    box->setProperty("commandId", check);
    checks_.insert(check, box);
    connect(box, &QCheckBox::clicked, this, [this, check] { Q_EMIT commandTriggered(check); });
    grid->addWidget(box, 2, 0, 1, 2);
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
