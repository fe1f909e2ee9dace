// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class QWidget;
class TzvXYRul;
class WaitNote;

// "Messbild speichern...": asks where (a file dialog on the ruler's monitor, which adds ".png"
// before it asks whether to replace a file) and writes the picture there as PNG. The PNG is made
// beside the window, which goes on answering meanwhile; a note beside the ruler says how far the
// save has come and when it is done, a message box why it failed. The file takes the place of an
// old one only once it is whole (zvfile::ReplacingFile): a kill, a full disk or any other failure
// leaves the old file as it was.
class PictureSave : public QObject
{
    Q_OBJECT

public:
    // Where to save: tests answer for the file dialog.
    using FileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    explicit PictureSave(TzvXYRul &ruler, QObject *parent = nullptr);
    // Waits for the saves under way: a picture the user asked for is not lost at the end.
    ~PictureSave() override;

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // A name of the date and time in the user's pictures folder.
    static QString suggestedPath();

    // Asks where and begins the save; false where none began (no name, or a place that cannot
    // take the file, which is reported at once).
    bool save(const QImage &picture, QWidget *dialogParent);
    // Begins the save to a path chosen already.
    bool saveTo(const QImage &picture, const QString &path);

    int savesUnderWay() const { return int(m_saves.size()); }
    // Returns once every save under way has ended and been told.
    void waitForSaves();

Q_SIGNALS:
    // A save ended: the picture stands at the path, whole, or the failure was reported.
    void finished(const QString &path, bool saved);

private:
    struct Save;
    // Once its thread has ended: the file committed or given up, and the user told.
    void end(quint64 id);
    static bool finishFile(Save &save);
    void showProgress();
    void showNote(const QString &text);

    TzvXYRul &m_ruler;
    FileChooser m_chooser;
    std::list<std::unique_ptr<Save>> m_saves;
    std::unique_ptr<WaitNote> m_note;
    QTimer *m_progressTimer;
    QTimer *m_hideTimer;
    quint64 m_lastId = 0;
};
