#include "report/ReportIssue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSettings>

#include "report/ReportSettings.h"

namespace ankora {

namespace {

// A group per folder; the path is hashed so that no character of it can
// change the settings' own structure.
QString Group(const QString& folder) {
    const QByteArray key = QDir::cleanPath(QDir(folder).absolutePath()).toUtf8();
    return QStringLiteral("ReportIssue/") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
}

const char* const kSignerKeys[3] = {"tester", "reviewer", "approver"};

}  // namespace

void LoadReportIssue(QSettings& store, const QString& folder, ReportSettings& s) {
    if (folder.isEmpty()) return;
    store.beginGroup(Group(folder));
    if (store.contains(QStringLiteral("folder"))) {
        s.reportNumber = store.value(QStringLiteral("number")).toString();
        s.issueDate = store.value(QStringLiteral("date")).toString();
        for (int i = 0; i < 3; ++i) {
            const QString key = QString::fromLatin1(kSignerKeys[i]);
            s.signers[static_cast<size_t>(i)].name =
                store.value(key + QStringLiteral("/name")).toString();
            s.signers[static_cast<size_t>(i)].date =
                store.value(key + QStringLiteral("/date")).toString();
        }
    }
    store.endGroup();
}

void SaveReportIssue(QSettings& store, const QString& folder, const ReportSettings& s) {
    if (folder.isEmpty()) return;
    store.beginGroup(Group(folder));
    store.setValue(QStringLiteral("folder"), QDir(folder).absolutePath());
    store.setValue(QStringLiteral("number"), s.reportNumber);
    store.setValue(QStringLiteral("date"), s.issueDate);
    for (int i = 0; i < 3; ++i) {
        const QString key = QString::fromLatin1(kSignerKeys[i]);
        store.setValue(key + QStringLiteral("/name"), s.signers[static_cast<size_t>(i)].name);
        store.setValue(key + QStringLiteral("/date"), s.signers[static_cast<size_t>(i)].date);
    }
    store.endGroup();
}

}  // namespace ankora
