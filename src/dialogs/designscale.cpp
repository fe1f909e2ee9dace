// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/designscale.h"

#include "platform/screen.h"

#include <QWidget>

namespace zvdesign {

void scaleDesignedGeometry(QWidget *root, int ppi)
{
    if (ppi == zvscreen::DesignPixelsPerInch)
        return;
    auto s = [ppi](int v) { return zvscreen::scaledLength(v, ppi); };
    for (QObject *child : root->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // Controls of the design carry the names uic gave them; a widget's own parts do not.
        if (!w || w->isWindow() || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect r = w->geometry();
        w->setGeometry(s(r.x()), s(r.y()), s(r.width()), s(r.height()));
        scaleDesignedGeometry(w, ppi);
    }
}

} // namespace zvdesign
