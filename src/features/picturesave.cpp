// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/picturesave.h"

#include "capture/picturewriter.h"
#include "dialogs/picturefiledialog.h"
#include "overlay/waitnote.h"
#include "platform/errors.h"
#include "platform/nativepath.h"
#include "platform/replacingfile.h"
#include "platform/screen.h"
#include "ruler/zvxyrul.h"

#include <algorithm>
#include <cerrno>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <unistd.h>

namespace {
// How often the note tells how far a save has come.
constexpr int ProgressIntervalMs = 200;
// How long it says that the picture was saved.
constexpr int DoneNoteMs = 4000;
} // namespace

// One save under way. The writing thread works through a bare pointer to it, so it must not be
// destroyed before that thread has ended; end() and the destructor wait first.
struct PictureSave::Save
{
    quint64 id = 0;
    QString path;
    int rows = 0;
    std::unique_ptr<zvfile::ReplacingFile> file;
    zvpng::WriteProgress progress;
    // Set by the thread that writes, read once it has ended.
    int error = 0;
    // Declared last and so destroyed first, while the file and the counter that the thread's
    // function uses still exist.
    std::unique_ptr<QThread> thread;
};

namespace {
QString failureMessage(const QString &path, const zvfile::ReplacingFile &file)
{
    // Both texts go in with a single arg() call: with two calls in a row, a "%2" within the file's
    // name would be taken for the second place.
    return QStringLiteral("Das Messbild konnte nicht als %1 gespeichert werden: %2")
        .arg(QDir::toNativeSeparators(zvpath::displayName(path)),
             zvfile::failureText(file.failure(), file.error()));
}
} // namespace

PictureSave::PictureSave(TzvXYRul &ruler, QObject *parent)
    : QObject(parent), m_ruler(ruler),
      m_chooser([&ruler](QWidget *dialogParent, const QString &suggested) {
          // The ruler is asked for its resolution and place at each call, so the dialog gets the
          // values of that moment. The reference held here needs the ruler to outlive this object.
          return PictureFileDialog::choose(dialogParent, suggested, ruler.logicalPixelsPerInch(),
                                           ruler.mapToGlobal(QPoint(0, 0)));
      }),
      m_progressTimer(new QTimer(this)), m_hideTimer(new QTimer(this))
{
    m_progressTimer->setInterval(ProgressIntervalMs);
    connect(m_progressTimer, &QTimer::timeout, this, &PictureSave::showProgress);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(DoneNoteMs);
    connect(m_hideTimer, &QTimer::timeout, this, [this] {
        if (m_note && m_saves.empty())
            m_note->hide();
    });
}

PictureSave::~PictureSave()
{
    // Nobody is left to read a message box: a failure goes to stderr.
    for (const std::unique_ptr<Save> &save : m_saves) {
        // The thread must have ended before finishFile() reads the error it left. end() is not
        // used here, as it would show notes and emit finished() from an object that is going away.
        save->thread->wait();
        if (!finishFile(*save))
            writeErrorToStderr(failureMessage(save->path, *save->file));
    }
}

QString PictureSave::suggestedPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // The quotes keep letters of the fixed text, such as the "s" and "d" in "Messbild", from being
    // read as parts of the date.
    const QString name = QDateTime::currentDateTime().toString(
        QStringLiteral("'Messbild 'yyyy-MM-dd HH-mm-ss'.png'"));
    return QDir(folder).filePath(name);
}

bool PictureSave::save(const QImage &picture, QWidget *dialogParent)
{
    const QString path = m_chooser ? m_chooser(dialogParent, suggestedPath()) : QString();
    return !path.isEmpty() && saveTo(picture, path);
}

bool PictureSave::saveTo(const QImage &picture, const QString &path)
{
    if (picture.isNull())
        return false;
    auto save = std::make_unique<Save>();
    save->id = ++m_lastId;
    save->path = path;
    save->rows = picture.height();
    // What stands at the path is looked at here: a FIFO or a device is never opened, and a
    // place that cannot take the file is told before any work is done.
    save->file = std::make_unique<zvfile::ReplacingFile>(zvpath::toNative(path));
    if (save->file->fd() < 0) {
        reportError(failureMessage(path, *save->file));
        return false;
    }
    // Moving the unique_ptr into the list leaves the Save itself where it is, so this pointer
    // stays good for the thread and for the start below.
    Save *s = save.get();
    const int fd = s->file->fd();
    // The function holds its own QImage. Qt shares the pixels and copies them on a change, so the
    // caller may alter or drop its picture meanwhile.
    s->thread.reset(QThread::create([s, fd, picture] {
        int error = zvpng::writePng(picture, fd, &s->progress);
        // The long part of making it durable, away from the window as well.
        if (!error && ::fsync(fd) != 0)
            error = errno;
        s->error = error;
    }));
    // The signal comes from the writing thread, so end() is queued to this object's thread. By
    // then waitForSaves() may have destroyed the Save, hence an id and not a pointer.
    connect(s->thread.get(), &QThread::finished, this, [this, id = s->id] { end(id); });
    m_saves.push_back(std::move(save));
    s->thread->start();
    m_hideTimer->stop();
    showProgress();
    m_progressTimer->start();
    return true;
}

void PictureSave::waitForSaves()
{
    // end() blocks until the front save's thread is through and takes that save off the list,
    // which is what brings this loop to its end.
    while (!m_saves.empty())
        end(m_saves.front()->id);
}

bool PictureSave::finishFile(Save &save)
{
    if (save.error) {
        save.file->abandon(save.error);
        return false;
    }
    return save.file->commit();
}

void PictureSave::end(quint64 id)
{
    const auto it = std::find_if(m_saves.begin(), m_saves.end(),
                                 [id](const std::unique_ptr<Save> &s) { return s->id == id; });
    // Ended already, by waitForSaves().
    if (it == m_saves.end())
        return;
    // Off the list before the user is told: the checks for an empty list below, and whoever hears
    // finished(), see just the saves still under way.
    const std::unique_ptr<Save> save = std::move(*it);
    m_saves.erase(it);
    // QThread emits finished() a little before the thread is really over, and destroying a QThread
    // that still runs aborts the program.
    save->thread->wait();
    const bool saved = finishFile(*save);
    if (m_saves.empty())
        m_progressTimer->stop();
    if (saved) {
        showNote(QStringLiteral("Messbild gespeichert: %1")
                     .arg(QFileInfo(zvpath::displayName(save->path)).fileName()));
        m_hideTimer->start();
    } else {
        // While another save runs the note stays, as it tells that one's progress too.
        if (m_note && m_saves.empty())
            m_note->hide();
        reportError(failureMessage(save->path, *save->file));
    }
    Q_EMIT finished(save->path, saved);
}

void PictureSave::showProgress()
{
    if (m_saves.empty())
        return;
    qint64 rows = 0;
    qint64 done = 0;
    for (const std::unique_ptr<Save> &save : m_saves) {
        rows += save->rows;
        // Relaxed is enough for a number that is just shown; the result itself is read after
        // wait().
        done += save->progress.rowsDone.load(std::memory_order_relaxed);
    }
    // One figure for all running saves, weighted by height: 600 of 1000 rows and 150 of 500 give
    // 750 * 100 / 1500 = 50. It can stand at 100 while fsync() still works.
    showNote(QStringLiteral("Messbild wird gespeichert … %1 %").arg(rows ? done * 100 / rows : 0));
}

void PictureSave::showNote(const QString &text)
{
    if (!m_note)
        m_note = std::make_unique<WaitNote>(text, QStringLiteral("MessbildHinweis"));
    else
        m_note->setNote(text);
    const QPoint origin = m_ruler.mapToGlobal(QPoint(0, 0));
    // No screen is found where the ruler's corner lies outside them all, for instance when it is
    // dragged past an edge; the monitor is then looked up by the point.
    QScreen *screen = QGuiApplication::screenAt(origin);
    const QRect monitor = screen ? screen->geometry() : zvscreen::monitorAreaAt(origin);
    m_note->showBeside(m_ruler.window()->frameGeometry(), monitor);
}
