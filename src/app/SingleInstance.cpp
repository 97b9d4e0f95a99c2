#include "app/SingleInstance.h"

#include <QDir>

namespace ankora {

SingleInstance::SingleInstance(const QString& folder)
    : lock_(std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("KX-7DB.lock")))) {
    lock_->setStaleLockTime(0);  // stale only when its process is gone, never by age
}

bool SingleInstance::Acquire() { return lock_->isLocked() || lock_->tryLock(0); }

}  // namespace ankora
