#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "report/ReportPainter.h"

namespace ankora {

// Everything an export needs, copied when it starts: later changes in the
// window do not reach a running export.
struct WordExportJob {
    QString outputPath;
    ReportJob report;      // the settings with the print list and its folder, the fills, the screen
    int bitmapDepth = 24;  // of the wave-and-spectrum picture files
    QString libraryPath;   // the report-writing library, loaded by QLibrary
};

struct WordExportResult {
    bool libraryMissing = false;
    bool written = false;  // the complete document is under its name
    bool cancelled = false;
    QString failure;  // why the document was not written
    int tests = 0;    // tests written
    int pagePictures = 0;
    QStringList leftOut;   // listed files without a saved analysis
    QStringList problems;  // listed files damaged or unreadable, with the reason
    bool unreadable = false;
};

// What the worker tells as it goes: the test or picture done of how many.
using WordProgress = std::function<void(int done, int total)>;

// Why the document cannot go to path, before any work is done: a test data
// file's name or an input of the job, a folder, a missing folder, a read-only
// file. Empty when it may.
QString WordOutputProblem(const QString& path, const QStringList& inputs);

// The export itself, on the caller's thread: the listed files with a saved
// analysis go to the document in order, then the page pictures. Success only
// when the library reports the complete document saved under its name; a set
// cancel flag drops the document and its temporary files at the next step.
WordExportResult RunWordExport(const WordExportJob& job, const WordProgress& progress = {},
                               const std::atomic<bool>* cancel = nullptr);

// The tests that take part, in order, each built from one read (no library,
// no document): what the records are built from.
WordExportResult ForEachWordTest(const WordExportJob& job,
                                 const std::function<void(const TestReport&)>& test);

// The message shown when the library cannot be used.
QString MissingLibraryMessage();
QString MissingLibraryCaption();

}  // namespace ankora
