#pragma once

#include <QObject>
#include <atomic>
#include <thread>

#include "word/WordExport.h"

namespace ankora {

// Runs one export at a time on a thread of its own. The export owns its job
// and touches nothing of the window; what it reports arrives through queued
// signals on the thread that owns this object.
class WordExportWorker : public QObject {
    Q_OBJECT
public:
    explicit WordExportWorker(QObject* parent = nullptr);
    ~WordExportWorker() override;

    bool Running() const { return running_.load(); }
    // False (and nothing started) while an export runs.
    bool Start(WordExportJob job);
    // Waits for a running export to end (the window closing, tests).
    void Wait();

Q_SIGNALS:
    void progress(int done, int total);
    void finished(const QString& outputPath, bool libraryMissing, int tests, int pagePictures);

private:
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace ankora
