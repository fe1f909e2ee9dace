// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessible.h"

#include <QString>
#include <QWidget>

namespace zvaccess {
// Gives each listed widget its accessible name and description, decoded from UTF-8; the widget
// pointers must not be null.
void setTexts(std::initializer_list<Text> texts)
{
    for (const Text &t : texts) {
        t.widget->setAccessibleName(QString::fromUtf8(t.name));
        t.widget->setAccessibleDescription(QString::fromUtf8(t.description));
    }
}
} // namespace zvaccess
