#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace ankora::wordlib {

// The library's temporary folders carry the id of the process that made them,
// so that a program started later can tell those a killed export left behind.
inline QString ReportFolderPrefix() { return QStringLiteral("ankora-report-"); }

inline QString ReportFolderTemplate() {
    return QDir::tempPath() + QLatin1Char('/') + ReportFolderPrefix() +
           QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX");
}

}  // namespace ankora::wordlib
