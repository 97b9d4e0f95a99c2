// Fuzz target for the .mg reader: a fuzzed file read into a record that is
// reused, as the window reuses its own. What opening does next (conditioning,
// spectra, painting) has its own target, FuzzPaint.cpp.
#include <QBuffer>
#include <QByteArray>

#include "record/TestFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A quiet run: nothing the reader hits may print, and printing costs time.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static ankora::TestFile file;
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    file.ReadDevice(buffer, static_cast<int64_t>(size));
    return 0;
}

#ifndef ANKORA_LIBFUZZER
#include "FuzzMain.h"
int main(int argc, char** argv) { return ReplayMain(argc, argv); }
#endif
