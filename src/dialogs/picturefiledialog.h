// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QPoint>

// Where "Messbild speichern..." saves: Qt's own file dialog on every desktop, so that it does the
// same everywhere. It opens in the middle of the ruler's monitor, sized for the desktop's
// resolution, and adds ".png" to a name that lacks it before it asks whether to replace a file:
// the question names the file that the save will replace. A name where something other than a
// regular file stands (a directory is opened as usual) is refused, and the dialog stays.
class PictureFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    // The size of Qt's dialog at 96 ppi.
    static constexpr QSize DesignSize{624, 412};
    static constexpr int SidebarWidth = 90;

    PictureFileDialog(QWidget *parent, const QString &suggested, int logicalPixelsPerInch,
                      QPoint anchor);

    // Asks where; the path with its suffix, or empty.
    static QString choose(QWidget *parent, const QString &suggested, int logicalPixelsPerInch,
                          QPoint anchor);

    // The file a name typed or chosen in the dialog saves to.
    static QString withSuffix(const QString &path);

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Yes to replace an existing file; the question on the ruler's monitor.
    bool mayReplace(const QString &path);
    void refuse(const QString &path, const QString &reason);

    QPoint m_anchor;
};
