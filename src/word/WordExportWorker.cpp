#include "word/WordExportWorker.h"

namespace ankora {

WordExportWorker::WordExportWorker(QObject* parent) : QObject(parent) {
    qRegisterMetaType<WordExportResult>();
}

WordExportWorker::~WordExportWorker() {
    Cancel();
    Wait();
}

void WordExportWorker::Wait() {
    if (thread_.joinable()) thread_.join();
}

bool WordExportWorker::Start(WordExportJob job) {
    if (running_.exchange(true)) return false;
    Wait();  // the previous thread has ended its work; collect it
    cancel_.store(false);
    thread_ = std::thread([this, job = std::move(job)] {
        const WordExportResult r = RunWordExport(
            job, [this](int done, int total) { Q_EMIT progress(done, total); }, &cancel_);
        // The flag first: a new request may come as soon as the window hears of the end.
        running_.store(false);
        Q_EMIT finished(job.outputPath, r);
    });
    return true;
}

}  // namespace ankora
