#pragma once

#include <QString>

class QSettings;

namespace ankora {

struct ReportSettings;

// The issue of a report (its number, date and signers) is remembered per
// folder of tests in the user's settings, so that the next report of the same
// site starts where the last one ended. The report's options stay in memory.
void LoadReportIssue(QSettings& store, const QString& folder, ReportSettings& settings);
void SaveReportIssue(QSettings& store, const QString& folder, const ReportSettings& settings);

}  // namespace ankora
