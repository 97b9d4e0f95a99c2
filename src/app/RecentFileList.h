#pragma once

#include <QStringList>

class QSettings;

namespace ankora {

// The most recently opened files, newest first, kept in the per-user settings.
class RecentFileList {
public:
    explicit RecentFileList(QSettings* settings, int size = 5);

    void Add(const QString& path);
    void Remove(const QString& path);
    void Rename(const QString& from, const QString& to);
    const QStringList& Paths() const { return paths_; }

private:
    void Save() const;

    QSettings* settings_;
    int size_;
    QStringList paths_;
};

}  // namespace ankora
