// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/about.h"

#include "dialogs/designscale.h"
#include "dialogs/programpicture.h"
#include "measure/calibration.h"
#include "platform/accessible.h"
#include "platform/screen.h"
#include "ui_about.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>

namespace {

// Builds the about box and manages its lifetime. The constructor sets up the form at the logical
// resolution, then places the picture, the fonts and the links from this table, and fills in the
// measured resolution. Showing the box first centres it on the desktop. Both the OK button and the
// window frame end in release(), which deletes the box, but only after exec() has finished if that
// is running.
constexpr std::array<AboutLink, 10> Links{{
    {"Zentimeter", "https://de.wikipedia.org/wiki/Zentimeter"},
    {"Zoll", "https://de.wikipedia.org/wiki/Zoll_(Einheit)"},
    {"Pixel", "https://de.wikipedia.org/wiki/Pixel"},
    {"Pica", "https://de.wikipedia.org/wiki/Pica_(Typografie)"},
    {"Punkt", "https://de.wikipedia.org/wiki/Punkt_(Typografie)"},
    {"Pixeldichte", "https://de.wikipedia.org/wiki/Pixeldichte"},
    {"Auflösung", "https://de.wikipedia.org/wiki/Bildaufl%C3%B6sung"},
    {"Papierformate", "https://de.wikipedia.org/wiki/Papierformat"},
    {"Lineal", "https://de.wikipedia.org/wiki/Lineal"},
    {"Qt", "https://www.qt.io"},
}};

// Links is read row by row, so it must hold LinksPerRow entries for each top in LinkRowTops: 5
// times 2 makes the 10 above.
constexpr int LinksPerRow = 5;
constexpr std::array<int, 2> LinkRowTops{120, 140};
constexpr int LinkRowMargin = 12; // from the panel's left and right edges
constexpr int LinkHeight = 13;

constexpr int PanelGrey = 221;
constexpr int BoxFontPixelSize = 13; // the box's font: 13 px characters, 16 px lines
constexpr int LabelHeight = 16;
constexpr int BoldFontPixelSize = 11; // 8 points at 96 pixels per inch

constexpr int GlyphSize = 16;
constexpr int GlyphGreen = 128;
constexpr int TitlePixelSize = 21;

// Sized in pixels, not points, so Qt does not apply the screen's resolution again; callers pass
// sizes that are already scaled.
QFont pixelFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    // Asks for a sans-serif substitute where Arial is not installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A green check mark, the usual sign on an OK button.
QIcon okGlyph(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The tick's coordinates are on a grid of 16 units. At size 32 the painter doubles them, and
    // the 2.5 pen becomes 5 pixels wide.
    p.scale(qreal(size) / GlyphSize, qreal(size) / GlyphSize);
    QPen pen(QColor(0, GlyphGreen, 0), 2.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    p.drawPath(tick);
    return QIcon(pixmap);
}

} // namespace

// Two resolutions are kept apart: pixelsPerInch is the value the box displays,
// logicalPixelsPerInch the one its layout is scaled by. Where the latter is zero or negative, the
// rounded first one serves for both, so 96.4 lays out at 96.
TAboutBox1::TAboutBox1(double pixelsPerInch, QWidget *parent, UrlLabel::Handlers linkHandlers,
                       int logicalPixelsPerInch)
    : QDialog(parent), m_ui(std::make_unique<Ui::TAboutBox1>()), m_pixelsPerInch(pixelsPerInch),
      m_logicalPixelsPerInch(logicalPixelsPerInch > 0 ? logicalPixelsPerInch
                                                      : int(std::lround(pixelsPerInch)))
{
    m_ui->setupUi(this);
    // Comes before placePicture() and createLinks(), which read the geometry of the picture's
    // place and of the panel.
    zvdesign::scaleDesignedGeometry(this, m_logicalPixelsPerInch);
    // CustomizeWindowHint drops the default decorations, leaving just the title and the close
    // button named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(scaled(ClientWidth), scaled(ClientHeight));
    setFont(pixelFont(scaled(BoxFontPixelSize), true));

    QPalette panel = m_ui->Panel1->palette();
    panel.setColor(QPalette::Window, QColor(PanelGrey, PanelGrey, PanelGrey));
    m_ui->Panel1->setPalette(panel);

    placePicture();

    m_ui->OvcLabel1->setFont(pixelFont(scaled(TitlePixelSize), true));
    m_ui->OvcLabel1->setDepth(scaled(Label3D::DefaultDepth));
    // The face stands 10 pixels in; where the font runs wider than the design's, the label
    // grows rather than cutting the last letter.
    m_ui->OvcLabel1->resize(std::max(m_ui->OvcLabel1->width(), m_ui->OvcLabel1->sizeHint().width()),
                            m_ui->OvcLabel1->height());

    const QFont bold = pixelFont(scaled(BoldFontPixelSize), true);
    m_ui->Version->setFont(bold);
    // The button takes this palette too, so both text roles are set: WindowText for the label,
    // ButtonText for the button.
    QPalette black = m_ui->Version->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    black.setColor(QPalette::ButtonText, Qt::black);
    m_ui->Version->setPalette(black);
    // The text must not be cut where the font runs wider than the design's.
    m_ui->Version->resize(std::max(m_ui->Version->width(), m_ui->Version->sizeHint().width()),
                          m_ui->Version->height());

    m_ui->OKButton->setFont(bold);
    m_ui->OKButton->setPalette(black);
    m_ui->OKButton->setIcon(okGlyph(scaled(GlyphSize)));
    if (scaled(GlyphSize) != GlyphSize)
        m_ui->OKButton->setIconSize(QSize(scaled(GlyphSize), scaled(GlyphSize)));
    connect(m_ui->OKButton, &QPushButton::clicked, this, &TAboutBox1::OKButtonClick);

    createLinks(linkHandlers);
    // The resolution stands over the picture, so it is raised above everything in the panel.
    m_ui->Label2->raise();
    // Both labels are raised after createLinks(), because a child widget created later is stacked
    // above its older siblings.
    m_ui->Label3->raise();
    m_ui->Label3->resize(m_ui->Label3->sizeHint().width(), scaled(LabelHeight));

    FormCreate();
    setAccessibleTexts();
    m_ui->OKButton->setFocus();
}

// The link labels are not listed here: createLinks() names them from their table entries.
void TAboutBox1::setAccessibleTexts()
{
    zvaccess::setTexts({
        {this, "über Zelv-Ruler", "Programmname, Version und Bildschirmauflösung"},
        {m_ui->Panel1, "Programminformation", "Bild, Name, Version und Verweise"},
        {m_ui->ProgramIcon, "Programmbild", "Das Bild des Programms"},
        {m_ui->OvcLabel1, "Programmname", "Name des Programms"},
        {m_ui->Version, "Version", "Versionsnummer des Programms"},
        {m_ui->Label2, "Auflösung", "Bildpunkte pro Zoll, mit denen das Lineal misst"},
        {m_ui->Label3, "DPI", "Einheit der Auflösung: Bildpunkte pro Zoll"},
        {m_ui->OKButton, "OK", "Schließt das Fenster"},
    });
}

TAboutBox1::~TAboutBox1() = default;

std::span<const AboutLink> TAboutBox1::links()
{
    return Links;
}

// A desktop of 1920 x 1080 and a box of 400 x 300 give (760, 390). A box larger than the desktop
// starts at 0, so its top-left corner stays on the screen.
QPoint TAboutBox1::desktopCentre(QSize desktop, QSize outer)
{
    return QPoint(std::max(0, (desktop.width() - outer.width()) / 2),
                  std::max(0, (desktop.height() - outer.height()) / 2));
}

void TAboutBox1::FormCreate()
{
    m_ui->Label2->setText(zvcalib::formatPixelsPerInch(m_pixelsPerInch));
    // The size hint depends on the text, so the label is resized only after the text is set.
    m_ui->Label2->resize(m_ui->Label2->sizeHint().width(), scaled(LabelHeight));
}

int TAboutBox1::scaled(int length96) const
{
    return zvscreen::scaledLength(length96, m_logicalPixelsPerInch);
}

void TAboutBox1::placePicture()
{
    // A pixel picture stays sharp only at whole multiples of its size: the largest that fits the
    // scaled place, centred in it.
    const QRect place = m_ui->ProgramIcon->geometry();
    // A place two and a half times the picture's size gives factor 2, and the rest becomes an even
    // margin. In a place smaller than the picture the factor stays 1 and the picture overhangs it.
    const int factor =
        std::max(1, std::min(place.width(), place.height()) / zvpicture::PictureSize);
    const int side = factor * zvpicture::PictureSize;
    QImage picture = zvpicture::programPicture();
    // Fast transformation repeats pixels instead of blending them, which keeps their edges hard.
    if (factor > 1)
        picture = picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_ui->ProgramIcon->setGeometry(place.x() + (place.width() - side) / 2,
                                   place.y() + (place.height() - side) / 2, side, side);
    m_ui->ProgramIcon->setPixmap(QPixmap::fromImage(picture));
}

void TAboutBox1::OKButtonClick()
{
    // Under exec() this only asks the event loop to end; exec() is still on the stack when
    // release() runs, so release() then just leaves a note.
    done(QDialog::Accepted);
    release();
}

// Ends the box's life, so it must have been created with new. While exec() runs, deletion is put
// off, because exec() still uses the object after its event loop ends.
void TAboutBox1::release()
{
    if (m_inExec)
        m_releaseRequested = true;
    else
        deleteLater();
}

int TAboutBox1::exec()
{
    // The box may be destroyed while its event loop runs, for instance along with its parent. The
    // guard then turns null and no member may be touched; only the local result is still valid.
    QPointer<TAboutBox1> guard(this);
    m_inExec = true;
    const int result = QDialog::exec();
    if (!guard)
        return result;
    m_inExec = false;
    // Deferred deletion keeps the object alive until control is back in an event loop, so the
    // caller can still use it right after exec() returns.
    if (m_releaseRequested)
        deleteLater();
    return result;
}

void TAboutBox1::createLinks(const UrlLabel::Handlers &handlers)
{
    QWidget *panel = m_ui->Panel1;
    for (std::size_t row = 0; row < LinkRowTops.size(); ++row) {
        std::array<UrlLabel *, LinksPerRow> labels{};
        int used = 0;
        for (int i = 0; i < LinksPerRow; ++i) {
            const AboutLink &link = Links[row * LinksPerRow + i];
            auto *label = new UrlLabel(QString::fromUtf8(link.caption),
                                       QString::fromUtf8(link.target), handlers, panel);
            // Numbered from 1 across both rows: the second row starts with UrlLabel6.
            label->setObjectName(QStringLiteral("UrlLabel%1").arg(row * LinksPerRow + i + 1));
            label->setAccessibleName(QString::fromUtf8(link.caption));
            label->setAccessibleDescription(
                QStringLiteral("Öffnet %1 im Browser").arg(QString::fromUtf8(link.target)));
            QFont linkFont = label->font();
            // Relies on the label's font being set in pixels: for a font set in points,
            // pixelSize() is -1.
            linkFont.setPixelSize(scaled(linkFont.pixelSize()));
            label->setFont(linkFont);
            label->resize(label->sizeHint().width(), scaled(LinkHeight));
            used += label->width();
            labels[i] = label;
        }
        // The row spreads from the left margin to the right one with equal gaps.
        const int free = panel->width() - 2 * scaled(LinkRowMargin) - used;
        // With 120 pixels left over, the four gaps are 30 each. A remainder of up to 3 pixels
        // stays at the right. Labels too wide for the row touch each other and run past the margin
        // instead of overlapping.
        const int gap = std::max(0, free / (LinksPerRow - 1));
        int left = scaled(LinkRowMargin);
        for (UrlLabel *label : labels) {
            label->move(left, scaled(LinkRowTops[row]));
            left += label->width() + gap;
        }
    }
}

void TAboutBox1::setVisible(bool visible)
{
    // Centred only the first time, and before the box appears: it does not jump on screen, and a
    // later showing keeps the place the user moved it to.
    if (visible && !m_centred) {
        centreOnDesktop();
        m_centred = true;
    }
    QDialog::setVisible(visible);
}

void TAboutBox1::centreOnDesktop()
{
    // The frame's size is known only once a native window exists, and on some platforms only
    // after the window manager has framed it; until then the client size stands for the outer.
    if (!windowHandle())
        create();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // move() places the frame's corner, not the client area's, so the frame's margins are added to
    // the size before centring.
    move(desktopCentre(zvscreen::virtualDesktop().size(), size().grownBy(frame)));
}

void TAboutBox1::keyPressEvent(QKeyEvent *event)
{
    // No cancel button, so Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        // Accepted, so the key neither reaches QDialog, which would reject the box, nor travels on
        // to the parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox1::closeEvent(QCloseEvent *event)
{
    // The base class decides first whether the box may close; an ignored event leaves it open and
    // must not release it.
    QDialog::closeEvent(event);
    // Closed by its frame, the box is never shown again.
    if (event->isAccepted())
        release();
}
