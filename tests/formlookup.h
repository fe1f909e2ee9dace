// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/lineal.h"
#include "platform/actions.h"

#include <QMenu>

// The window's menu entries and actions by their object names: the names the settings file's
// keys are made of, so tests find them the way a reader of the file would.
namespace zvtest {
inline TMenuItem *item(const TFormLineal &form, const QString &name)
{
    return form.popupMenu()->findChild<TMenuItem *>(name, Qt::FindDirectChildrenOnly);
}

inline TAction *action(const TFormLineal &form, const QString &name)
{
    return form.findChild<TAction *>(name, Qt::FindDirectChildrenOnly);
}
} // namespace zvtest
