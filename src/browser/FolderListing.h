#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ankora {

struct FolderEntry {
    QString name;           // file name without its folder
    bool analysed = false;  // the file holds a saved analysis (offset 132 is not 0)
};

// The .mg files of a folder, sorted by name ignoring case. A file that cannot
// be read, or is no regular file (a pipe, a device), is listed without the
// analysed mark and never waited on.
std::vector<FolderEntry> ListTestFiles(const QString& folder);
// The names alone, in the same order (no file is opened).
QStringList ListTestFileNames(const QString& folder);
// One unbuffered 4-byte read of the analysed flag.
bool HasSavedAnalysis(const QString& path);

// Everything before the last separator; empty when there is none, or when it
// is the first character. On Windows a drive's root keeps its separator ("C:/").
QString FolderOf(const QString& path);
// The part after the last separator of a folder, with the same rule.
QString LastComponent(const QString& folder);
QString JoinPath(const QString& folder, const QString& name);

// Why a typed name cannot become a file name in the same folder; empty when it can.
QString RenameProblem(const QString& name);

}  // namespace ankora
