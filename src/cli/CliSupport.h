#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "cli/Commands.h"
#include "record/TestFile.h"

namespace ankora::cli {

// The usage text of every command.
QByteArray UsageText();

// Reads path into a fresh record, its channels conditioned as opening a file
// does when condition is set; on failure writes the error line and returns null.
std::unique_ptr<TestFile> Load(const QString& path, Output& io, bool condition = true);

// The error line of a file that could not be read or written.
void ErrorLine(Output& io, const QString& path, const QString& message);

// Options of the form "--name value". Takes the value of name out of args;
// false when the option is there without a value.
bool TakeOption(QStringList& args, const QString& name, QString& value, bool& given);
bool TakeFlag(QStringList& args, const QString& name);

}  // namespace ankora::cli
