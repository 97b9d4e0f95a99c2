#pragma once

#include <QIcon>
#include <QString>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

class QFileSystemWatcher;
class QTimer;

namespace ankora {

class Prompter;

// The tree control: reports clicks on an item's label only.
class FileTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit FileTreeWidget(QWidget* parent);
    // The rectangle of an item's text, where a click counts.
    QRect LabelRect(QTreeWidgetItem* item) const;

Q_SIGNALS:
    // A file chosen: a click on its label, Enter, or the arrow keys landing on it.
    void labelClicked(QTreeWidgetItem* item);
    void labelRightClicked(QTreeWidgetItem* item, const QPoint& globalPos);
    // A click that chose nothing (beside a label, the right button elsewhere).
    void missed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The folder of the opened test file as a tree in the left dock: the folder,
// and its .mg files with a mark after the analysed ones. A click on a file
// opens it; a right click deletes or renames it.
class FileTree : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnalysedRole = Qt::UserRole + 1;

    FileTree(QWidget* parent, Prompter& prompter);

    // Set by the main frame: what a click on a file does, and what follows a
    // rename or a delete on disk.
    std::function<void(const QString& path)> onOpen;
    std::function<void(const QString& from, const QString& to)> onRenamed;
    std::function<void(const QString& path)> onDeleted;

    // Shows the folder of an opened file with that file selected. The tree is
    // built only when the folder is another one; the folder is watched, so
    // files that come and go outside the program appear and disappear.
    void SetFolderAndPath(const QString& folder, const QString& path);
    void SetCurrentPath(const QString& path) {
        selectedPath_ = path;
        SelectCurrent();
    }
    // The highlight back on the test on screen (after a choice that opened nothing).
    void ShowCurrent() { SelectCurrent(); }
    // Nothing on screen: no highlight.
    void ClearCurrent();
    void Rebuild();
    // One file changed (saved): its item, or a new one in its place, shows its mark.
    void UpdateFile(const QString& path);
    // The folder as it is now on disk: items for new files, none for removed ones.
    void Refresh();

    void OnDelete();
    void OnRename();
    // The rename itself, with the typed name; the reason of a refusal, or empty.
    QString RenameTo(const QString& typed);

    const QString& TreeFolder() const { return treeFolder_; }
    // The leaf items under the first root item, depth first; the root's own
    // text when it has no children (the report settings list these).
    QStringList RootEntries() const;
    const QString& SelectedPath() const { return selectedPath_; }
    const QString& MenuPath() const { return menuPath_; }
    FileTreeWidget* Tree() const { return tree_; }

private:
    void OnRightClick(QTreeWidgetItem* item, const QPoint& globalPos);
    QTreeWidgetItem* MakeItem(const QString& name, bool analysed) const;
    QTreeWidgetItem* Child(const QString& name) const;
    void RemoveFile(const QString& name);
    void SelectCurrent();
    void Watch();

    QIcon fileIcon_;  // made once and shared by every item
    QIcon folderIcon_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* refreshTimer_ = nullptr;

    Prompter& prompter_;
    FileTreeWidget* tree_;
    QString treeFolder_;
    QString selectedPath_;
    QString menuPath_;
};

}  // namespace ankora
