#include "app/RecentFileList.h"

#include <QSettings>

namespace ankora {

namespace {
const QString kGroup = QStringLiteral("Recent File List");
}

RecentFileList::RecentFileList(QSettings* settings, int size) : settings_(settings), size_(size) {
    if (!settings_) return;
    settings_->beginGroup(kGroup);
    for (int i = 1; i <= size_; ++i) {
        const QString path = settings_->value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty() && !paths_.contains(path)) paths_ << path;
    }
    settings_->endGroup();
}

void RecentFileList::Add(const QString& path) {
    paths_.removeAll(path);
    paths_.prepend(path);
    while (paths_.size() > size_) paths_.removeLast();
    Save();
}

void RecentFileList::Remove(const QString& path) {
    if (paths_.removeAll(path) > 0) Save();
}

void RecentFileList::Rename(const QString& from, const QString& to) {
    const qsizetype i = paths_.indexOf(from);
    if (i < 0) return;
    paths_[i] = to;
    paths_.removeDuplicates();
    Save();
}

void RecentFileList::Save() const {
    if (!settings_) return;
    settings_->beginGroup(kGroup);
    settings_->remove(QString());
    for (int i = 0; i < paths_.size(); ++i)
        settings_->setValue(QStringLiteral("File%1").arg(i + 1), paths_[i]);
    settings_->endGroup();
    settings_->sync();
}

}  // namespace ankora
