// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the requests to end the program that arrive as signals (SIGTERM from kill or a service
// manager, SIGINT from Ctrl+C, SIGHUP from a closing terminal) into a Qt signal on the GUI
// thread, so that the program ends the way its own close command ends it. The handler only
// writes the signal's number into a socket pair, which a socket notifier reads.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers; one object at a time.
    explicit QuitSignals(QObject *parent = nullptr);
    // Ignores the three signals from then on: it goes when the program ends, which a second
    // request must not cut short.
    ~QuitSignals() override;

    // How many requests came so far.
    int requests() const { return m_requests; }

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readSignals();

    int m_requests = 0;
    int m_readFd = -1;
    int m_writeFd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
