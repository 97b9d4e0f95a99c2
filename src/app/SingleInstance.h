#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace ankora {

// One running copy per user: a lock file named after the instrument model in
// the user's own runtime folder (the login session's, where the system has
// one). A lock left by a copy that crashed is taken over.
class SingleInstance {
public:
    enum class Result { Acquired, HeldByOther, Unavailable };

    // folder empty: the user's runtime folder.
    explicit SingleInstance(const QString& folder);
    // Unavailable when the lock cannot even be created (no writable folder):
    // nothing is known to run then, so the caller starts anyway.
    Result Acquire();

    static QString DefaultFolder();

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace ankora
