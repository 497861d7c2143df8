// Turns SIGTERM and SIGINT into a Qt signal on the application thread, so that a stop from
// systemd or Ctrl+C ends the service through its event loop.
#include "kvTerminationWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// The handler may only write to a descriptor; the notifier reads it on the event loop.
int s_pipe[2] = {-1, -1};
const int kSignals[] = {SIGTERM, SIGINT};

extern "C" void onTerminationSignal(int signalNumber)
{
    const unsigned char code = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[0], &code, 1);
}
} // namespace

kvTerminationWatcher::kvTerminationWatcher(QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &kvTerminationWatcher::onSignalled);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

kvTerminationWatcher::~kvTerminationWatcher()
{
    if (!m_notifier)
        return;
    for (int signalNumber : kSignals)
        std::signal(signalNumber, SIG_DFL);
    delete m_notifier;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void kvTerminationWatcher::onSignalled()
{
    unsigned char code = 0;
    if (::read(s_pipe[1], &code, 1) == 1)
        emit terminationRequested(code);
}
