#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdio>

namespace ankora::cli {

// Where a command's lines go: straight to the streams, each line as soon as it
// is ready (memory stays flat however many files), or, when no stream is set,
// collected here (tests).
struct Output {
    QByteArray out;
    QByteArray err;
    std::FILE* outStream = nullptr;
    std::FILE* errStream = nullptr;

    void Out(const QByteArray& bytes);
    void Err(const QByteArray& bytes);
};

enum ExitCode { kOk = 0, kUsage = 1, kUnreadable = 2 };

// Runs "ankora-cli <args>" (args without the program name).
int Run(const QStringList& args, Output& io);

// Tests run from another folder than the library's.
void SetWordLibraryPathForTesting(const QString& path);

}  // namespace ankora::cli
