#pragma once

#include <QMetaType>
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
    // Asks a running export to stop: it drops its document and its temporary
    // files at its next step and reports itself cancelled.
    void Cancel() { cancel_.store(true); }
    // Waits for a running export to end (the window closing, tests).
    void Wait();

Q_SIGNALS:
    void progress(int done, int total);
    void finished(const QString& outputPath, const ankora::WordExportResult& result);

private:
    std::atomic<bool> running_{false};
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

}  // namespace ankora

Q_DECLARE_METATYPE(ankora::WordExportResult)
