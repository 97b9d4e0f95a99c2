#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "report/ReportPainter.h"

class QByteArray;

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
    int tests = 0;  // tests written
    int pagePictures = 0;
    QStringList leftOut;  // listed files without a saved analysis or that could not be read
    bool unreadable = false;
};

// What the worker tells as it goes: the test or picture done of how many.
using WordProgress = std::function<void(int done, int total)>;

// The export itself, on the caller's thread: the library is loaded, the
// listed files with a saved analysis go to the document in order, then the
// page pictures; the library is unloaded at the end.
WordExportResult RunWordExport(const WordExportJob& job, const WordProgress& progress = {});

// The qualifying tests alone, in order, each read and conditioned (no library,
// no document): what the records are built from.
WordExportResult ForEachWordTest(const WordExportJob& job,
                                 const std::function<void(const QString&, const TestFile&)>& test);

// The message shown when the library cannot be used.
QString MissingLibraryMessage();
QString MissingLibraryCaption();

}  // namespace ankora
