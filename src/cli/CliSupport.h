#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "cli/Commands.h"
#include "record/TestFile.h"
#include "report/ReportPainter.h"
#include "report/TestReport.h"

namespace ankora::cli {

// The usage text of every command.
QByteArray UsageText();

// Reads path into a fresh record, its channels conditioned as opening a file
// does when condition is set; on failure writes the error line and returns null.
std::unique_ptr<TestFile> Load(const QString& path, Output& io, bool condition = true);

// The error line of a file that could not be read or written.
void ErrorLine(Output& io, const QString& path, const QString& message);
// A file that was read but is not whole: a JSON line on the error stream.
void DamagedLine(Output& io, const QString& path, const QString& damage);
// "analysed", "not analysed", "damaged" or "unreadable".
QString StatusName(TestStatus status);

// Options of the form "--name value". Takes the value of name out of args;
// false when the option is there without a value.
bool TakeOption(QStringList& args, const QString& name, QString& value, bool& given);
bool TakeFlag(QStringList& args, const QString& name);

// Writes a PNG picture whole or not at all; false when it could not be written.
bool WritePng(const QImage& image, const QString& path);

// --per-page, --fill and --screen-height, the options of every report's pages;
// false for a missing or wrong value.
bool TakePageOptions(QStringList& args, ReportJob& job);

}  // namespace ankora::cli
