#pragma once

#include <QByteArray>
#include <QStringList>

namespace ankora::cli {

struct Output {
    QByteArray out;
    QByteArray err;
};

enum ExitCode { kOk = 0, kUsage = 1, kUnreadable = 2 };

// Runs "ankora-cli <args>" (args without the program name) and collects what it prints.
int Run(const QStringList& args, Output& io);

}  // namespace ankora::cli
