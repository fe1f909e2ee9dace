// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/heldkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

// Filters the whole application's events to stop held keys from repeating their shortcuts. Each
// release is noted and passed on; a later ShortcutOverride for a key given to add is swallowed if
// it is marked as a repeat or matches the last release in key and time stamp.
HeldKeys::HeldKeys(QObject *parent) : QObject(parent)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

HeldKeys::~HeldKeys()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void HeldKeys::add(QKeyCombination key)
{
    if (!m_keys.contains(key))
        m_keys.append(key);
}

bool HeldKeys::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        m_releasedKey = key->key();
        m_releasedAt = key->timestamp();
        break;
    }
    case QEvent::ShortcutOverride: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Zero stamps are left out, or events without a time would match each other and a real
        // second press would be lost.
        const bool repeated =
            key->isAutoRepeat() || (key->key() == m_releasedKey &&
                                    key->timestamp() == m_releasedAt && key->timestamp() != 0);
        if (repeated && m_keys.contains(key->keyCombination())) {
            // Taken by the window: no shortcut runs for it.
            key->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
