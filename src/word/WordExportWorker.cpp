#include "word/WordExportWorker.h"

namespace ankora {

WordExportWorker::WordExportWorker(QObject* parent) : QObject(parent) {}

WordExportWorker::~WordExportWorker() { Wait(); }

void WordExportWorker::Wait() {
    if (thread_.joinable()) thread_.join();
}

bool WordExportWorker::Start(WordExportJob job) {
    if (running_.exchange(true)) return false;
    Wait();  // the previous thread has ended its work; collect it
    thread_ = std::thread([this, job = std::move(job)] {
        const WordExportResult r =
            RunWordExport(job, [this](int done, int total) { Q_EMIT progress(done, total); });
        // The flag first: a new request may come as soon as the window hears of the end.
        running_.store(false);
        Q_EMIT finished(job.outputPath, r.libraryMissing, r.tests, r.pagePictures);
    });
    return true;
}

}  // namespace ankora
