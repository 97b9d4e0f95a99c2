#include "browser/MyLeftTreeView.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "browser/FolderListing.h"
#include "browser/ReNameFile.h"
#include "dialogs/Icons.h"
#include "dialogs/Prompter.h"
#include "record/PlatformFile.h"
#include "session/Commands.h"

namespace ankora {

namespace {

// Paints the analysed mark, a small green tick box, right after the file name.
class AnalysedMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(CMyLeftTreeView::kAnalysedRole).toBool()) return;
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
        return index.data(CMyLeftTreeView::kAnalysedRole).toBool()
                   ? QSize(s.width() + 24, s.height())
                   : s;
    }
};

}  // namespace

CMyTreeCtrl::CMyTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemDelegate(new AnalysedMarkDelegate(this));
}

QRect CMyTreeCtrl::LabelRect(QTreeWidgetItem* item) const {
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

void CMyTreeCtrl::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(pos);
    if (!item || !LabelRect(item).contains(pos)) return;
    if (event->button() == Qt::LeftButton) {
        Q_EMIT labelClicked(item);
    } else if (event->button() == Qt::RightButton) {
        Q_EMIT labelRightClicked(item, event->globalPosition().toPoint());
    }
}

CMyLeftTreeView::CMyLeftTreeView(QWidget* parent, Prompter& prompter)
    : QWidget(parent), prompter_(prompter), tree_(new CMyTreeCtrl(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    connect(tree_, &CMyTreeCtrl::labelClicked, this, [this](QTreeWidgetItem* item) {
        if (item->parent() && onOpen) onOpen(JoinPath(treeFolder_, item->text(0)));
    });
    connect(tree_, &CMyTreeCtrl::labelRightClicked, this, &CMyLeftTreeView::OnRightClick);
}

void CMyLeftTreeView::SetFolderAndPath(const QString& folder, const QString& path) {
    treeFolder_ = folder;
    selectedPath_ = path;
    Rebuild();
}

void CMyLeftTreeView::Rebuild() {
    tree_->clear();
    if (treeFolder_.isEmpty()) return;
    auto* root = new QTreeWidgetItem(tree_, {LastComponent(treeFolder_)});
    root->setIcon(0, FolderIcon());
    root->setData(0, kAnalysedRole, false);
    for (const FolderEntry& e : ListTestFiles(treeFolder_)) {
        auto* item = new QTreeWidgetItem(root, {e.name});
        QIcon icon;
        icon.addPixmap(FileIcon(false).pixmap(16, 16), QIcon::Normal);
        icon.addPixmap(FileIcon(true).pixmap(16, 16), QIcon::Selected);
        item->setIcon(0, icon);
        item->setData(0, kAnalysedRole, e.analysed);
        if (JoinPath(treeFolder_, e.name) == selectedPath_) {
            tree_->setCurrentItem(item);
            tree_->setFocus();
        }
    }
    root->setExpanded(true);
}

QStringList CMyLeftTreeView::RootEntries() const {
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

void CMyLeftTreeView::OnRightClick(QTreeWidgetItem* item, const QPoint& globalPos) {
    tree_->setCurrentItem(item);
    menuPath_ = JoinPath(treeFolder_, item->text(0));
    QMenu menu(this);
    for (const int id : {ID_TREE_DELETE, ID_TREE_RENAME})
        menu.addAction(CommandText(id))->setData(id);
    QAction* chosen = prompter_.Popup(menu, globalPos);
    if (!chosen) return;
    if (chosen->data().toInt() == ID_TREE_DELETE) OnDelete();
    if (chosen->data().toInt() == ID_TREE_RENAME) OnRename();
}

void CMyLeftTreeView::OnDelete() {
    QFile f(menuPath_);
    // Only files: the folder's own item names no file.
    if (!QFileInfo(menuPath_).isFile()) {
        prompter_.Message(this, QStringLiteral("无法删除 %1：找不到该文件。").arg(menuPath_),
                          QStringLiteral("KX-7DB"), Prompter::Icon::Critical);
        return;
    }
    if (!f.remove()) {
        prompter_.Message(this, QStringLiteral("无法删除 %1：%2").arg(menuPath_, f.errorString()),
                          QStringLiteral("KX-7DB"), Prompter::Icon::Critical);
        return;
    }
    if (onDeleted) onDeleted(menuPath_);
    Rebuild();
}

QString CMyLeftTreeView::RenameTo(const QString& typed) {
    if (const QString problem = RenameProblem(typed); !problem.isEmpty()) return problem;
    const QString folder = FolderOf(menuPath_);
    const QString target = JoinPath(folder, typed + QStringLiteral(".mg"));
    if (!QFileInfo(menuPath_).isFile())
        return QStringLiteral("无法重命名 %1：找不到该文件。").arg(menuPath_);
    if (target == menuPath_) return QString();
    // Anything at the new name, a dangling link included, is left alone.
    if (PathTaken(target)) return QStringLiteral("无法重命名：%1 已存在。").arg(target);
    QString why;
    if (!RenameNoReplace(menuPath_, target, &why))
        return QStringLiteral("无法重命名 %1：%2").arg(menuPath_, why);
    if (onRenamed) onRenamed(menuPath_, target);
    if (selectedPath_ == menuPath_) selectedPath_ = target;
    menuPath_ = target;
    Rebuild();
    return QString();
}

void CMyLeftTreeView::OnRename() {
    CReNameFile dialog(this, prompter_, [this](const QString& typed) { return RenameTo(typed); });
    prompter_.Exec(dialog);
}

}  // namespace ankora
