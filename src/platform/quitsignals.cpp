// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/quitsignals.h"

#include <cerrno>
#include <csignal>
#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler reaches nothing but globals; it only ever reads this one.
volatile sig_atomic_t s_writeFd = -1;

void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Non-blocking: with the pair full a request is already on its way, and the byte can go.
    [[maybe_unused]] const ssize_t written = ::write(s_writeFd, &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : HandledSignals)
        ::sigaction(signalNumber, &action, nullptr);
}
} // namespace

QuitSignals::QuitSignals(QObject *parent) : QObject(parent)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        return; // the signals then keep their default: the program ends unsaved, as before
    m_readFd = fds[0];
    m_writeFd = fds[1];
    s_writeFd = m_writeFd;
    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignals);
    setHandler(&onSignal);
}

QuitSignals::~QuitSignals()
{
    if (m_writeFd < 0)
        return;
    // The program is ending already: a request that comes now must not cut its end short.
    setHandler(SIG_IGN);
    s_writeFd = -1;
    ::close(m_readFd);
    ::close(m_writeFd);
}

void QuitSignals::readSignals()
{
    unsigned char bytes[16];
    ssize_t count;
    while ((count = ::read(m_readFd, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            ++m_requests;
            Q_EMIT received(bytes[i]);
        }
    }
}
