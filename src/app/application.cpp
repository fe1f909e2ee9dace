// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include <QMessageBox>

ZvApplication::ZvApplication(int &argc, char **argv) : QApplication(argc, argv)
{}

ZvApplication *ZvApplication::instance()
{
    return qobject_cast<ZvApplication *>(QCoreApplication::instance());
}

void ZvApplication::reportError(const QString &message)
{
    if (m_reporter) {
        m_reporter(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, m_title, errorBoxText(message), QMessageBox::Ok,
                    activeWindow());
    // A message may hold a command to type: it can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

bool ZvApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ZvError &e) {
        reportError(e.message());
    } catch (const std::exception &e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
