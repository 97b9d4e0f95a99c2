#include "browser/FileTree.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "browser/FolderListing.h"
#include "browser/RenameDialog.h"
#include "dialogs/Icons.h"
#include "dialogs/Prompter.h"
#include "record/PlatformFile.h"
#include "session/Commands.h"
#include "text/NameOrder.h"

namespace ankora {

namespace {

// Paints the analysed mark, a small green tick box, right after the file name.
class AnalysedMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(FileTree::kAnalysedRole).toBool()) return;
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        const QRect text = w->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
        const int x = text.left() + opt.fontMetrics.horizontalAdvance(opt.text) + 8;
        const int size = std::min(12, text.height() - 2);
        const QRect box(x, text.center().y() - size / 2, size, size);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(30, 150, 60));
        painter->drawRoundedRect(box, 2, 2);
        painter->setPen(QPen(Qt::white, 2));
        painter->drawPolyline(QPolygon({QPoint(box.left() + 3, box.center().y()),
                                        QPoint(box.left() + size / 2 - 1, box.bottom() - 3),
                                        QPoint(box.right() - 2, box.top() + 3)}));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        return index.data(FileTree::kAnalysedRole).toBool() ? QSize(s.width() + 24, s.height()) : s;
    }
};

}  // namespace

FileTreeWidget::FileTreeWidget(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemDelegate(new AnalysedMarkDelegate(this));
}

QRect FileTreeWidget::LabelRect(QTreeWidgetItem* item) const {
    if (!item) return {};
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualRect(index);
    opt.text = item->text(0);
    opt.icon = item->icon(0);
    opt.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    opt.decorationSize = iconSize().isValid() ? iconSize() : QSize(16, 16);
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, this);
    return QRect(text.left(), text.top(), fontMetrics().horizontalAdvance(opt.text) + 4,
                 text.height());
}

void FileTreeWidget::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(pos);
    if (!item || !LabelRect(item).contains(pos)) {
        Q_EMIT missed();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        Q_EMIT labelClicked(item);
    } else if (event->button() == Qt::RightButton) {
        Q_EMIT labelRightClicked(item, event->globalPosition().toPoint());
    } else {
        Q_EMIT missed();
    }
}

void FileTreeWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (QTreeWidgetItem* item = currentItem()) Q_EMIT labelClicked(item);
        return;
    }
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    // Where the keys land is opened, as a click would.
    if (QTreeWidgetItem* now = currentItem(); now && now != before) Q_EMIT labelClicked(now);
}

FileTree::FileTree(QWidget* parent, Prompter& prompter)
    : QWidget(parent), prompter_(prompter), tree_(new FileTreeWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    fileIcon_.addPixmap(FileIcon(false).pixmap(16, 16), QIcon::Normal);
    fileIcon_.addPixmap(FileIcon(true).pixmap(16, 16), QIcon::Selected);
    folderIcon_ = FolderIcon();
    watcher_ = new QFileSystemWatcher(this);
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(300);  // a copy of many files is one refresh
    connect(watcher_, &QFileSystemWatcher::directoryChanged, refreshTimer_,
            qOverload<>(&QTimer::start));
    connect(refreshTimer_, &QTimer::timeout, this, &FileTree::Refresh);
    connect(tree_, &FileTreeWidget::labelClicked, this, [this](QTreeWidgetItem* item) {
        if (item->parent() && onOpen) {
            onOpen(JoinPath(treeFolder_, item->text(0)));
        } else {
            SelectCurrent();  // the folder opens nothing
        }
    });
    connect(tree_, &FileTreeWidget::missed, this, &FileTree::SelectCurrent);
    connect(tree_, &FileTreeWidget::labelRightClicked, this, &FileTree::OnRightClick);
}

void FileTree::SetFolderAndPath(const QString& folder, const QString& path) {
    selectedPath_ = path;
    if (folder == treeFolder_ && tree_->topLevelItemCount() > 0) {
        SelectCurrent();
        return;
    }
    treeFolder_ = folder;
    Rebuild();
    Watch();
}

void FileTree::Watch() {
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    if (!treeFolder_.isEmpty()) watcher_->addPath(treeFolder_);
}

QTreeWidgetItem* FileTree::MakeItem(const QString& name, bool analysed) const {
    auto* item = new QTreeWidgetItem(QStringList{name});
    item->setIcon(0, fileIcon_);
    item->setData(0, kAnalysedRole, analysed);
    return item;
}

QTreeWidgetItem* FileTree::Child(const QString& name) const {
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        if (root->child(i)->text(0) == name) return root->child(i);
    }
    return nullptr;
}

void FileTree::SelectCurrent() {
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    if (!root) return;
    // Only the exact name: a path that differs in case selects nothing. The
    // highlight is the test on screen, or none.
    QTreeWidgetItem* item = FolderOf(selectedPath_) == treeFolder_
                                ? Child(selectedPath_.mid(treeFolder_.size() + 1))
                                : nullptr;
    tree_->setCurrentItem(item);
    if (!item) tree_->clearSelection();
    if (item) tree_->setFocus();
}

void FileTree::ClearCurrent() {
    selectedPath_.clear();
    SelectCurrent();
}

void FileTree::Rebuild() {
    tree_->clear();
    if (treeFolder_.isEmpty()) return;
    auto* root = new QTreeWidgetItem(tree_, {LastComponent(treeFolder_)});
    root->setIcon(0, folderIcon_);
    root->setData(0, kAnalysedRole, false);
    QList<QTreeWidgetItem*> items;
    const std::vector<FolderEntry> entries = ListTestFiles(treeFolder_);
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const FolderEntry& e : entries) items.append(MakeItem(e.name, e.analysed));
    root->addChildren(items);  // one insertion for the whole folder
    root->setExpanded(true);
    SelectCurrent();
}

void FileTree::UpdateFile(const QString& path) {
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    if (!root || FolderOf(path) != treeFolder_) return;
    const QString name = path.mid(treeFolder_.size() + 1);
    if (!QFileInfo::exists(path)) {
        RemoveFile(name);
        return;
    }
    const bool analysed = HasSavedAnalysis(path);
    if (QTreeWidgetItem* item = Child(name)) {
        item->setData(0, kAnalysedRole, analysed);
        return;
    }
    if (!name.endsWith(QStringLiteral(".mg"), Qt::CaseInsensitive)) return;
    int at = 0;
    while (at < root->childCount() && NameLess(root->child(at)->text(0), name)) ++at;
    root->insertChild(at, MakeItem(name, analysed));
}

void FileTree::RemoveFile(const QString& name) {
    if (QTreeWidgetItem* item = Child(name)) delete item;
}

void FileTree::Refresh() {
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    if (!root) return;
    const QStringList names = ListTestFileNames(treeFolder_);
    QStringList shown;
    for (int i = 0; i < root->childCount(); ++i) shown << root->child(i)->text(0);
    if (names == shown) return;
    const QSet<QString> now(names.begin(), names.end());
    const QSet<QString> before(shown.begin(), shown.end());
    for (const QString& gone : before - now) RemoveFile(gone);
    for (const QString& added : names) {
        if (!before.contains(added)) UpdateFile(JoinPath(treeFolder_, added));
    }
}

QStringList FileTree::RootEntries() const {
    QStringList names;
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    if (!root) return names;
    if (root->childCount() == 0) return {root->text(0)};
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* child = item->child(i);
            if (child->childCount() == 0) {
                names << child->text(0);
            } else {
                walk(child);
            }
        }
    };
    walk(root);
    return names;
}

void FileTree::OnRightClick(QTreeWidgetItem* item, const QPoint& globalPos) {
    tree_->setCurrentItem(item);
    menuPath_ = JoinPath(treeFolder_, item->text(0));
    QMenu menu(this);
    for (const int id : {ID_TREE_DELETE, ID_TREE_RENAME})
        menu.addAction(CommandText(id))->setData(id);
    QAction* chosen = prompter_.Popup(menu, globalPos);
    if (chosen && chosen->data().toInt() == ID_TREE_DELETE) OnDelete();
    if (chosen && chosen->data().toInt() == ID_TREE_RENAME) OnRename();
    // The item was highlighted for the menu only.
    SelectCurrent();
}

void FileTree::OnDelete() {
    QFile f(menuPath_);
    // Only files: the folder's own item names no file.
    if (!QFileInfo(menuPath_).isFile()) {
        prompter_.Message(this, QStringLiteral("无法删除 %1：找不到该文件。").arg(menuPath_),
                          MessageCaption(), Prompter::Icon::Critical);
        return;
    }
    // The file leaves the disk for good: ask first.
    const QString name = LastComponent(menuPath_);
    const QString question =
        menuPath_ == selectedPath_
            ? QStringLiteral(
                  "%1 是正在分析的文件，删除后视图将清空，未保存的分析将丢失。\n"
                  "确定要删除它吗？删除后无法恢复。")
                  .arg(name)
            : QStringLiteral("确定要删除 %1 吗？删除后无法恢复。").arg(name);
    if (!prompter_.Confirm(this, question, MessageCaption())) return;
    if (!f.remove()) {
        prompter_.Message(this, QStringLiteral("无法删除 %1：%2").arg(menuPath_, f.errorString()),
                          MessageCaption(), Prompter::Icon::Critical);
        return;
    }
    if (onDeleted) onDeleted(menuPath_);
    UpdateFile(menuPath_);
    SelectCurrent();
}

QString FileTree::RenameTo(const QString& typed) {
    if (const QString problem = RenameProblem(typed); !problem.isEmpty()) return problem;
    const QString folder = FolderOf(menuPath_);
    const QString target = JoinPath(folder, typed + QStringLiteral(".mg"));
    if (!QFileInfo(menuPath_).isFile())
        return QStringLiteral("无法重命名 %1：找不到该文件。").arg(menuPath_);
    if (target == menuPath_) return QString();
#ifdef Q_OS_WIN
    // Names differing only in case are one file there: changing the case is a rename.
    const bool sameFile = target.compare(menuPath_, Qt::CaseInsensitive) == 0;
#else
    const bool sameFile = false;
#endif
    // Anything at the new name, a dangling link included, is left alone.
    if (!sameFile && PathTaken(target))
        return QStringLiteral("无法重命名：%1 已存在。").arg(target);
    QString why;
    if (!RenameNoReplace(menuPath_, target, &why))
        return QStringLiteral("无法重命名 %1：%2").arg(menuPath_, why);
    if (onRenamed) onRenamed(menuPath_, target);
    if (selectedPath_ == menuPath_) selectedPath_ = target;
    if (sameFile)
        RemoveFile(menuPath_.mid(treeFolder_.size() + 1));  // still "there" under its old case
    else
        UpdateFile(menuPath_);
    menuPath_ = target;
    UpdateFile(target);
    SelectCurrent();
    return QString();
}

void FileTree::OnRename() {
    // The box starts with the current name, selected, when it fits the box.
    QString name = LastComponent(menuPath_);
    if (name.endsWith(QStringLiteral(".mg"), Qt::CaseInsensitive)) name.chop(3);
    RenameDialog dialog(
        this, prompter_, [this](const QString& typed) { return RenameTo(typed); }, name);
    prompter_.Exec(dialog);
}

}  // namespace ankora
