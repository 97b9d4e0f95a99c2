#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/Commands.h"
#include "record/PlatformFile.h"
#include "wordlib/ReportFolderName.h"

int main(int argc, char** argv) {
#ifndef Q_OS_WIN
    // The command line draws pictures and reports but never shows a window.
    // (On Windows the offscreen platform knows none of the system's fonts; the
    // Windows one works without a window as well.)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#else
    // The same bytes as everywhere else: "\n" stays "\n" in JSON and CSV.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    QGuiApplication app(argc, argv);
    // What a Word export that was killed left in the temporary folder.
    ankora::RemoveFoldersOfEndedProcesses(QDir::tempPath(), ankora::wordlib::ReportFolderPrefix());
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    ankora::cli::Output io;
    io.outStream = stdout;
    io.errStream = stderr;
    return ankora::cli::Run(args, io);
}
