#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace ankora {

// One running copy per user: a lock file named after the instrument model in
// the temporary folder. A lock left by a copy that crashed is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& folder);
    // True when this process now holds the lock.
    bool Acquire();

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace ankora
