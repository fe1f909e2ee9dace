// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/picturefiledialog.h"

#include "platform/messagebox.h"
#include "platform/replacingfile.h"
#include "platform/screen.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QSplitter>

namespace {
// Never wider or higher than this part of the monitor.
constexpr int MaxPercentOfMonitor = 90;
} // namespace

PictureFileDialog::PictureFileDialog(QWidget *parent, const QString &suggested, int ppi,
                                     QPoint anchor)
    : QFileDialog(parent, QStringLiteral("Messbild speichern"), suggested,
                  QStringLiteral("PNG-Bild (*.png)")),
      m_anchor(anchor)
{
    // A desktop's own dialog would neither add the suffix before its question nor open where
    // the ruler stands.
    setOption(QFileDialog::DontUseNativeDialog);
    // The question is asked here, about the name with its suffix.
    setOption(QFileDialog::DontConfirmOverwrite);
    // Save mode with AnyFile lets the user type a name that does not exist yet.
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // Qt adds this only to names that have no suffix at all; withSuffix() covers the rest, such as
    // "a.jpg".
    setDefaultSuffix(QStringLiteral("png"));
    if (ppi <= 0 || ppi == zvscreen::DesignPixelsPerInch)
        return;
    // Qt sizes its fonts for the resolution but the window and the folder pane in pixels.
    const auto scaled = [ppi](int length96) { return zvscreen::scaledLength(length96, ppi); };
    const QRect area = zvscreen::monitorAreaAt(anchor);
    const QSize most(area.width() * MaxPercentOfMonitor / 100,
                     area.height() * MaxPercentOfMonitor / 100);
    // The cap comes last, so it wins over both the scaled design size and the size Qt chose: on a
    // monitor of 1920 by 1080 the dialog gets at most 1728 by 972.
    resize(QSize(scaled(DesignSize.width()), scaled(DesignSize.height()))
               .expandedTo(size())
               .boundedTo(most));
    if (auto *splitter = findChild<QSplitter *>(QStringLiteral("splitter"))) {
        QList<int> sizes = splitter->sizes();
        // The folder pane is only ever widened, and the file list gives up the width: with a
        // scaled width of 180, panes of 90 and 500 become 180 and 410. The lower bound of 0 keeps
        // a narrow dialog from asking for a negative width.
        if (sizes.size() == 2 && sizes[0] < scaled(SidebarWidth)) {
            const int total = sizes[0] + sizes[1];
            sizes = {scaled(SidebarWidth), std::max(0, total - scaled(SidebarWidth))};
            splitter->setSizes(sizes);
        }
    }
}

QString PictureFileDialog::choose(QWidget *parent, const QString &suggested, int ppi, QPoint anchor)
{
    PictureFileDialog dialog(parent, suggested, ppi, anchor);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    // Adding the suffix twice does no harm, so the result is the name that accept() checked.
    return files.isEmpty() ? QString() : withSuffix(files.first());
}

QString PictureFileDialog::withSuffix(const QString &path)
{
    // "a.PNG" stays as it is, while "a.jpg" becomes "a.jpg.png".
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".png");
}

void PictureFileDialog::accept()
{
    const QStringList files = selectedFiles();
    // A folder is opened, as in any file dialog.
    if (files.size() != 1 || QFileInfo(files.first()).isDir()) {
        QFileDialog::accept();
        return;
    }
    const QString path = withSuffix(files.first());
    // The dialog takes over the full name, so a refusal or a "No" leaves the user with the name
    // that was judged.
    if (path != files.first())
        selectFile(path);
    // Looked at, never opened: a FIFO would block.
    const QFileInfo target(path);
    // exists() follows links, so a link to nowhere would otherwise pass for a free name.
    if (target.isSymLink() && !target.exists()) {
        refuse(path, zvfile::failureText(zvfile::WriteFailure::NotRegularFile, 0));
        return;
    }
    // Catches, for example, a folder "a.png" when "a" was typed. A link to a regular file passes.
    if (target.exists() && !target.isFile()) {
        refuse(path, zvfile::failureText(zvfile::WriteFailure::NotRegularFile, 0));
        return;
    }
    if (target.exists() && !mayReplace(path))
        return;
    QFileDialog::accept();
}

void PictureFileDialog::showEvent(QShowEvent *event)
{
    // Qt may position the dialog in its own show handling, so the centring has to follow it.
    QFileDialog::showEvent(event);
    zvscreen::centreOnMonitorAt(*this, m_anchor);
}

bool PictureFileDialog::mayReplace(const QString &path)
{
    PlacedMessageBox box(QMessageBox::Warning, windowTitle(),
                         QStringLiteral("„%1“ gibt es schon.\nSoll die Datei ersetzt werden?")
                             .arg(QFileInfo(path).fileName()),
                         QMessageBox::Yes | QMessageBox::No, this, m_anchor);
    // Pressing Enter without reading keeps the existing file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void PictureFileDialog::refuse(const QString &path, const QString &reason)
{
    // Both texts go into one arg() call, so a "%2" within the path is not taken for a placeholder.
    PlacedMessageBox box(QMessageBox::Warning, windowTitle(),
                         QStringLiteral("Das Messbild kann nicht als %1 gespeichert werden: %2.")
                             .arg(QDir::toNativeSeparators(path), reason),
                         QMessageBox::Ok, this, m_anchor);
    box.exec();
}
