#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

namespace ankora {

QString SingleInstance::DefaultFolder() {
#ifndef Q_OS_WIN
    // Windows has no runtime folder (Qt names the home folder); its temp folder is per user.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return runtime;
#endif
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    const QString folder = QDir::temp().filePath(QStringLiteral("KX-7DB-") + user);
    QDir().mkpath(folder);
    return folder;
}

SingleInstance::SingleInstance(const QString& folder)
    : lock_(std::make_unique<QLockFile>(QDir(folder.isEmpty() ? DefaultFolder() : folder)
                                            .filePath(QStringLiteral("KX-7DB.lock")))) {
    lock_->setStaleLockTime(0);  // stale only when its process is gone, never by age
}

SingleInstance::Result SingleInstance::Acquire() {
    if (lock_->isLocked() || lock_->tryLock(0)) return Result::Acquired;
    // A lock naming this very process was left by an earlier run that got the
    // same id (Wine hands out the same few ids on every start; Windows reuses
    // them too): nobody holds it. Windows writes the host name in capitals.
    qint64 pid = 0;
    QString host, app;
    if (lock_->error() == QLockFile::LockFailedError && lock_->getLockInfo(&pid, &host, &app) &&
        pid == QCoreApplication::applicationPid() &&
        host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0 &&
        lock_->removeStaleLockFile() && lock_->tryLock(0))
        return Result::Acquired;
    return lock_->error() == QLockFile::LockFailedError ? Result::HeldByOther : Result::Unavailable;
}

}  // namespace ankora
