// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/urllabel.h"

#include <memory>
#include <QDialog>
#include <QPoint>
#include <QSize>
#include <span>

namespace Ui {
class TAboutBox1;
}

// One hyperlink of the About box: its caption (UTF-8) and the page it opens.
struct AboutLink
{
    const char *caption;
    const char *target;
};

// The modal About box: picture, raised title, version, the screen's pixels per inch and two rows
// of links. Created anew for each showing; OK releases it.
class TAboutBox1 : public QDialog
{
    Q_OBJECT

public:
    // The client size at 96 pixels per inch; it grows with the desktop's resolution.
    static constexpr int ClientWidth = 305;
    static constexpr int ClientHeight = 213;

    // `pixelsPerInch` is the figure shown, the resolution the ruler measures with, which a
    // calibration may make fractional; the box's sizes follow `logicalPixelsPerInch`, the
    // desktop's resolution, which is the shown figure rounded unless given.
    TAboutBox1(double pixelsPerInch, QWidget *parent = nullptr,
               UrlLabel::Handlers linkHandlers = {}, int logicalPixelsPerInch = 0);
    ~TAboutBox1() override;

    // The links shown, first row then second row.
    static std::span<const AboutLink> links();
    // The frame's top-left corner for a window of the given outer size centred on a desktop of
    // the given size; never negative.
    static QPoint desktopCentre(QSize desktop, QSize outer);

    void setVisible(bool visible) override;
    // Shown modally, the box is released only after the modal showing has ended, so that
    // exec() still reports how it was closed.
    int exec() override;

private Q_SLOTS:
    void OKButtonClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void setAccessibleTexts();
    void createLinks(const UrlLabel::Handlers &handlers);
    void placePicture();
    int scaled(int length96) const;
    void centreOnDesktop();
    void release();

    std::unique_ptr<Ui::TAboutBox1> m_ui;
    double m_pixelsPerInch;
    int m_logicalPixelsPerInch;
    bool m_centred = false;
    bool m_inExec = false;
    bool m_releaseRequested = false;
};
