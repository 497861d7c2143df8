// Turns SIGTERM and SIGINT into a Qt signal on the application thread, so that a stop from
// systemd or Ctrl+C ends the service through its event loop.
#pragma once

#include <QObject>

class QSocketNotifier;

/// While alive, SIGTERM and SIGINT no longer end the process at once; they emit
/// terminationRequested() from the event loop instead.
class kvTerminationWatcher : public QObject
{
    Q_OBJECT

public:
    explicit kvTerminationWatcher(QObject* parent = nullptr);
    ~kvTerminationWatcher() override;

signals:
    void terminationRequested(int signalNumber);

private slots:
    void onSignalled();

private:
    QSocketNotifier* m_notifier = nullptr;
};
