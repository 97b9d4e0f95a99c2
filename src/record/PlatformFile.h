#pragma once

#include <QString>

namespace ankora {

// True when anything at all sits at path, a dangling symbolic link included.
bool PathTaken(const QString& path);

// Renames from to a new name in one step without ever replacing what is at
// the new name (a file, a link, or one that appears meanwhile) and without a
// copy fallback that could write through a link. On failure, error says why.
bool RenameNoReplace(const QString& from, const QString& to, QString* error);

}  // namespace ankora
