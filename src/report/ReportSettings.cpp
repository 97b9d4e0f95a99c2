#include "report/ReportSettings.h"

namespace ankora {

void ReportSettings::ClearPrintList() {
    printList.clear();
    printListReady = 0;
}

void ReportSettings::SetPrintList(const QString& folder, const QStringList& names) {
    printFolder = folder;
    printList = names;
    printListReady = printList.isEmpty() ? 0 : 1;
}

QString ReportSettings::PrintPath(int index) const {
    // Without a folder the entries are whole paths (the command line's lists).
    if (printFolder.isEmpty()) return printList.value(index);
    return printFolder + QLatin1Char('/') + printList.value(index);
}

int PerPageIndex(int32_t testsPerPage) { return testsPerPage == 1 ? 0 : testsPerPage / 2 - 1; }

int32_t PerPageFromIndex(int index) { return index <= 0 ? 1 : 2 * (index + 1); }

}  // namespace ankora
