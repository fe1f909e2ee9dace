// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyCombination>
#include <QList>
#include <QObject>

// Keeps the application's shortcuts for the keys it is given from running again while those keys
// are held down. Qt marks a repeat as such only where it sees it whole: on X the keyboard repeats
// a held key as a release and a press with one time stamp, and under load Qt may read the two
// apart and take the press for a new one. A key whose press was never released to the keyboard,
// as automation tools leave one, repeats for ever.
class HeldKeys : public QObject
{
    Q_OBJECT

public:
    // Watches every window of the application while it lives.
    explicit HeldKeys(QObject *parent = nullptr);
    ~HeldKeys() override;

    void add(QKeyCombination key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QKeyCombination> m_keys;
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
};
