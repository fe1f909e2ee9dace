// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/inifilestore.h"

#include "platform/errors.h"
#include "settings/inidocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// The rename is durable only once the directory entry itself is on disk.
void syncDirectory(const QString &dir)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(dir);
#endif
}
} // namespace

IniFileStore::IniFileStore(const QString &fileName, QObject *parent)
    : QObject(parent), m_fileName(fileName)
{
    setObjectName(QStringLiteral("OvcIniFileStore"));
}

IniDocument IniFileStore::load(bool *readable) const
{
    QFile file(m_fileName);
    if (!file.exists()) {
        *readable = true;
        return {};
    }
    *readable = file.open(QIODevice::ReadOnly);
    if (!*readable)
        return {};
    return IniDocument::parse(file.readAll());
}

QString IniFileStore::readString(const QString &section, const QString &key,
                                 const QString &defaultValue) const
{
    bool readable = false;
    const IniDocument doc = load(&readable);
    return doc.value(section, key).value_or(defaultValue.trimmed());
}

void IniFileStore::failWrite() const
{
    throw ZvError(QStringLiteral("nach %1 kann nicht geschrieben werden")
                      .arg(QFileInfo(m_fileName).absoluteFilePath()));
}

void IniFileStore::store(const IniDocument &doc)
{
    const QFileInfo info(m_fileName);
    if (!info.absoluteDir().exists())
        QDir().mkpath(info.absolutePath());

    QSaveFile file(m_fileName);
    // Never fall back to writing the file in place: that is what could leave half a file.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        failWrite();
    const QByteArray bytes = doc.toBytes();
    // commit() syncs the data but does not look at the outcome of its own flush (a full disk
    // would rename a cut-off file over the good one), so flush and check first.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        failWrite();
    syncDirectory(info.absolutePath());
}

void IniFileStore::writeString(const QString &section, const QString &key, const QString &value)
{
    bool readable = false;
    IniDocument doc = load(&readable);
    // A file that exists but cannot be read must not be replaced by one holding only this value.
    if (!readable)
        failWrite();
    const QByteArray before = doc.toBytes();
    const bool existed = QFileInfo::exists(m_fileName);
    doc.setValue(section, key, value);
    if (existed && doc.toBytes() == before)
        return;
    store(doc);
}

void IniFileStore::eraseSection(const QString &section)
{
    if (!QFileInfo::exists(m_fileName))
        return;
    bool readable = false;
    IniDocument doc = load(&readable);
    if (!readable)
        failWrite();
    if (doc.eraseSection(section))
        store(doc);
}

QString IniFileStore::locate(const QString &executableDir, const QString &configDir)
{
    const QString name = QString::fromLatin1(DefaultFileName);
    const QString besideExe = QDir(executableDir).filePath(name);
    if (QFileInfo::exists(besideExe) || QFileInfo(executableDir).isWritable() ||
        configDir.isEmpty())
        return besideExe;
    return QDir(configDir).filePath(QStringLiteral("zvruler/") + name);
}

QString IniFileStore::defaultFileName()
{
    return locate(QCoreApplication::applicationDirPath(),
                  QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}
