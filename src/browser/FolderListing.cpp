#include "browser/FolderListing.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "record/MgLayout.h"
#include "record/PlatformFile.h"
#include "text/NameOrder.h"

namespace ankora {

bool HasSavedAnalysis(const QString& path) {
    QFile f;
    if (OpenRegularFile(f, path, QIODevice::ReadOnly | QIODevice::Unbuffered) !=
            OpenProblem::None ||
        !f.seek(mg::kAnalysisSaved))
        return false;
    char bytes[4];
    if (f.read(bytes, 4) != 4) return false;
    return bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 0 || bytes[3] != 0;
}

QStringList ListTestFileNames(const QString& folder) {
    if (folder.isEmpty()) return {};
    QStringList names = QDir(folder).entryList(
        {QStringLiteral("*.mg")}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    std::sort(names.begin(), names.end(), NameLess);
    return names;
}

std::vector<FolderEntry> ListTestFiles(const QString& folder) {
    std::vector<FolderEntry> entries;
    const QDir dir(folder);
    const QStringList names = ListTestFileNames(folder);
    entries.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names)
        entries.push_back({name, HasSavedAnalysis(dir.filePath(name))});
    return entries;
}

QString FolderOf(const QString& path) {
    const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    // A drive's root is "C:/": a bare "C:" names the drive's current folder.
    if (i == 2 && path.at(1) == QLatin1Char(':')) return path.left(3);
#endif
    return i <= 0 ? QString() : path.left(i);
}

QString LastComponent(const QString& folder) {
    const qsizetype i = folder.lastIndexOf(QLatin1Char('/'));
    return i <= 0 ? QString() : folder.mid(i + 1);
}

QString JoinPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString RenameProblem(const QString& name) {
    // Only what would leave the folder or cannot name a file at all is refused;
    // "AB." and "AB " give the valid names "AB..mg" and "AB .mg".
    if (name.isEmpty()) return QStringLiteral("文件名不能为空。");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QStringLiteral("..")) {
        return QStringLiteral("文件名不能包含路径。");
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("文件名不能包含控制字符。");
    }
#ifdef Q_OS_WIN
    static const QString kForbidden = QStringLiteral("<>:\"|?*");
    for (const QChar c : name) {
        if (kForbidden.contains(c))
            return QStringLiteral("文件名不能包含下列字符：\\ / : * ? \" < > |");
    }
#endif
    static const QStringList kReserved = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                          QStringLiteral("AUX"), QStringLiteral("NUL")};
    const QString upper = name.toUpper();
    const bool device =
        kReserved.contains(upper) ||
        ((upper.startsWith(QStringLiteral("COM")) || upper.startsWith(QStringLiteral("LPT"))) &&
         upper.size() == 4 && upper[3] >= QLatin1Char('1') && upper[3] <= QLatin1Char('9'));
    if (device) return QStringLiteral("文件名是系统保留的设备名。");
    return QString();
}

}  // namespace ankora
