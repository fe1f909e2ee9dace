// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "platform/messagebox.h"

#include <QCursor>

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
    // Where the ruler stands: the window active now may be on another monitor, or none is.
    const QPoint anchor = m_anchor ? m_anchor->mapToGlobal(QPoint(0, 0)) : QCursor::pos();
    PlacedMessageBox box(QMessageBox::Critical, m_title, errorBoxText(message), QMessageBox::Ok,
                         activeWindow(), anchor);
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
