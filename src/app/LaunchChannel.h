#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace ankora {

// How a second launch reaches the running copy: the running copy listens on a
// local socket named after its single-instance lock, a second launch sends
// the file it was given (or nothing) and ends. Only the user's own processes
// can connect.
class LaunchChannel : public QObject {
    Q_OBJECT
public:
    // lockFolder: the folder of the single-instance lock (empty: the default one).
    explicit LaunchChannel(const QString& lockFolder, QObject* parent = nullptr);
    ~LaunchChannel() override;

    // The running copy: listens, and calls received with each path handed over
    // (empty when a launch named no file). False when no socket could be opened.
    bool Listen(std::function<void(const QString& path)> received);
    // A second launch: hands the path over; false when no running copy listens.
    bool Send(const QString& path) const;

    QString ServerName() const { return name_; }

private:
    void Accept();

    QString name_;
    QLocalServer* server_ = nullptr;
    std::function<void(const QString&)> received_;
};

}  // namespace ankora
