// SPDX-License-Identifier: GPL-3.0-or-later
#include "fasttempdir.h"
#include "platform/errors.h"
#include "platform/fontvalue.h"
#include "ruler/rulertypes.h"
#include "settings/inidocument.h"
#include "settings/inifilestore.h"
#include "settings/valuecodec.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

// The settings file's store and the value encodings, on small fixture files.
class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test function, and again for each data row,
    // so a row starts in a directory of its own and can't see files that an earlier row wrote.
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name plus "_data": the table is built first,
    // then the test runs once per row. Renaming one of the two without the other breaks the pair.
    void read_data();
    void read();
    void write_data();
    void write();
    void erase_data();
    void erase();
    void profileRules_data();
    void profileRules();
    void readingNeverCreatesTheFile();
    void failedWriteThrowsWithFullPath_data();
    void failedWriteThrowsWithFullPath();
    void firstWriteCreatesMissingDirectory();
    void writeCutShortLeavesOldFileWhole();
    void untouchedDocumentRoundTripsByteForByte_data();
    void untouchedDocumentRoundTripsByteForByte();
    void location();

    void booleans_data();
    void booleans();
    void integers_data();
    void integers();
    void enumerations_data();
    void enumerations();
    void styleSets_data();
    void styleSets();
    void normalPos_data();
    void normalPos();
    void extremeFontValues_data();
    void extremeFontValues();
    void fontRuleAgainstWideArithmetic();

private:
    QString iniPath() const { return m_dir->filePath(QStringLiteral("zvruler.ini")); }
    // With present false nothing is written, which leaves the settings file missing rather than
    // empty.
    void writeFixture(const QByteArray &bytes, bool present = true);
    // Gives the raw bytes on disk, so that line ends and encodings can be compared, which text
    // read through the store would hide.
    QByteArray fileBytes() const;

    // Owns the directory of the running row; iniPath() may be used only between init and cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniFile::init()
{
    m_dir = zvtest::fastTemporaryDir();
    QVERIFY(m_dir->isValid());
}

void TestIniFile::cleanup()
{
    m_dir.reset();
}

// A QVERIFY that fails in here returns from this helper alone; the test is still recorded as
// failed.
void TestIniFile::writeFixture(const QByteArray &bytes, bool present)
{
    if (!present)
        return;
    // The local QFile closes at the end of the function, so the bytes are flushed before a store
    // opens the same path.
    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray TestIniFile::fileBytes() const
{
    QFile f(iniPath());
    // The marker stands for a missing file and differs from the empty array an empty file gives. A
    // row can expect it as it expects any other content.
    if (!f.open(QIODevice::ReadOnly))
        return "<no file>";
    return f.readAll();
}

void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("fixture");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // The same text is passed as the fallback in read(), so a row that expects it states that the
    // key was not found.
    const QString dflt = QStringLiteral("<default>");
    QTest::newRow("section and key matched case-blind")
        << QByteArray("[lineal]\nVERTIKAL.checked=True\n") << "Lineal"
        << "Vertikal.Checked"
        << "True";
    QTest::newRow("blanks around key and value trimmed")
        << QByteArray("[A]\n  k \t=   x y  \t\n") << "A"
        << "k"
        << "x y";
    QTest::newRow("header with blanks inside and around") << QByteArray("  [ A ]  \nk=1\n") << "a"
                                                          << "k"
                                                          << "1";
    // Since keys match case-blind, k and K are the same key here; the earlier line gives 1 and the
    // later one is ignored.
    QTest::newRow("first of two equal keys wins") << QByteArray("[A]\nk=1\nK=2\n") << "A"
                                                  << "k"
                                                  << "1";
    // The search ends with the first section called A, which has no k; it does not go on into [a],
    // though the names match case-blind.
    QTest::newRow("key of a second section of that name not found")
        << QByteArray("[A]\nx=1\n[B]\nk=2\n[a]\nk=3\n") << "A"
        << "k" << dflt;
    QTest::newRow("key of another section not found") << QByteArray("[A]\nx=1\n[B]\nk=2\n") << "A"
                                                      << "k" << dflt;
    QTest::newRow("key before any section not found") << QByteArray("k=1\n[A]\nx=1\n") << "A"
                                                      << "k" << dflt;
    QTest::newRow("comment lines are not keys") << QByteArray("[A]\n;k=1\n# k=2\nk=3\n") << "A"
                                                << "k"
                                                << "3";
    // Only the first '=' separates key from value; a split at the last one would give the key
    // "Item0=ColorA".
    QTest::newRow("value holding '=' kept whole")
        << QByteArray("[L.C]\nItem0=ColorA=FFFFFFFF\n") << "L.C"
        << "Item0"
        << "ColorA=FFFFFFFF";
    // A key that is present with nothing after '=' reads as empty text. The fallback is kept for
    // keys that have no value at all.
    QTest::newRow("empty value is not the default") << QByteArray("[A]\nk=\n") << "A"
                                                    << "k"
                                                    << "";
    QTest::newRow("CRLF file") << QByteArray("[A]\r\nk=v\r\nz=w\r\n") << "A"
                               << "z"
                               << "w";
    QTest::newRow("CR-only line ends") << QByteArray("[A]\rk=v\rz=w\r") << "A"
                                       << "z"
                                       << "w";
    // The length is given because the text holds NUL bytes, at which the constructor taking a bare
    // literal would stop: the mark and nine characters of two bytes each make 20.
    QTest::newRow("UTF-16 little endian with BOM")
        << QByteArray("\xff\xfe[\0A\0]\0\r\0\n\0k\0=\0\xe4\0\xac\x20", 20) << "A"
        << "k" << QString::fromUtf8("ä€");
    // The last character is written \000 followed by 1. A shorter \0 before the digit would be
    // taken together with it as a single octal escape.
    QTest::newRow("UTF-16 big endian with BOM")
        << QByteArray("\xfe\xff\0[\0A\0]\0\n\0k\0=\0001", 16) << "A"
        << "k"
        << "1";
    QTest::newRow("last line without line end") << QByteArray("[A]\nk=v") << "A"
                                                << "k"
                                                << "v";
    // The bytes e4, 80 and 96 are a umlaut, the euro sign and the en dash in Windows-1252. They
    // are not valid UTF-8 in this order, so the line has to fall back to the older encoding.
    QTest::newRow("Windows-1252 bytes")
        << QByteArray("[A]\r\nFontName=Schrift\xe4\x80 \x96\r\n") << "A"
        << "FontName" << QString::fromUtf8("Schriftä€ –");
    // The lone e4 in the line of x is not valid UTF-8, yet the next line is still read as UTF-8. A
    // single verdict for the whole file would turn the last letter of the font name into two wrong
    // characters.
    QTest::newRow("UTF-8 line beside a Windows-1252 line")
        << QByteArray("[A]\nx=\xe4\nFontName=Schrift\xc3\xa4\n") << "A"
        << "FontName" << QString::fromUtf8("Schriftä");
    // If the mark were left in front of the bracket, the header would not be recognised and k
    // would count as standing before any section.
    QTest::newRow("UTF-8 byte order mark before the first section")
        << QByteArray("\xef\xbb\xbf[A]\nk=1\n") << "A"
        << "k"
        << "1";
    // A longer value is shortened without an error: of 3000 characters the first 2047 are
    // returned.
    QTest::newRow("value cut to 2047 characters")
        << (QByteArray("[A]\nk=") + QByteArray(3000, 'x') + "\n") << "A"
        << "k" << QString(2047, u'x');
    QTest::newRow("no file") << QByteArray() << "A"
                             << "k" << dflt;
}

void TestIniFile::read()
{
    QFETCH(QByteArray, fixture);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // An empty fixture means that there is no file, so this table has no row for a file that
    // exists with zero bytes.
    writeFixture(fixture, !fixture.isEmpty());
    const IniFileStore store(iniPath());
    QCOMPARE(store.readString(section, key, QStringLiteral("<default>")), expected);
}

void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("fixture");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("first write creates the file") << QByteArray() << "Lineal"
                                                  << "Flags"
                                                  << "0" << QByteArray("[Lineal]\nFlags=0\n");
    // Section and key are looked up case-blind, but the line keeps the K it had; only the part
    // after '=' changes, and the line does not move.
    QTest::newRow("existing key replaced in place, keeping its spelling")
        << QByteArray("[A]\nK=1\nother=2\n") << "a"
        << "k"
        << "5" << QByteArray("[A]\nK=5\nother=2\n");
    // The new line goes directly after a=1. The blank line and the comment above [B] stay with the
    // section they introduce, instead of ending up between the keys of A.
    QTest::newRow("new key after the last key of its section")
        << QByteArray("[A]\na=1\n\n; about B\n[B]\nb=2\n") << "A"
        << "c"
        << "3" << QByteArray("[A]\na=1\nc=3\n\n; about B\n[B]\nb=2\n");
    QTest::newRow("new keys keep the order of writing") << QByteArray("[A]\nc=3\n") << "A"
                                                        << "b"
                                                        << "2" << QByteArray("[A]\nc=3\nb=2\n");
    QTest::newRow("new key in an empty section") << QByteArray("[A]\n[B]\nb=2\n") << "A"
                                                 << "a"
                                                 << "1" << QByteArray("[A]\na=1\n[B]\nb=2\n");
    // A blank line is put between the existing text and a new section. In a file that starts out
    // empty, as in the first row, there is none.
    QTest::newRow("new section at the end of the file")
        << QByteArray("[A]\na=1\n") << "B"
        << "b"
        << "2" << QByteArray("[A]\na=1\n\n[B]\nb=2\n");
    // The unfinished line must be closed first, otherwise the new key would run on as part of the
    // value of a.
    QTest::newRow("last line without line end gets one") << QByteArray("[A]\na=1") << "A"
                                                         << "b"
                                                         << "2" << QByteArray("[A]\na=1\nb=2\n");
    QTest::newRow("CRLF file keeps CRLF") << QByteArray("[A]\r\na=1\r\n") << "A"
                                          << "b"
                                          << "2" << QByteArray("[A]\r\na=1\r\nb=2\r\n");
    // The key is inserted further up, so the last line, b=2, keeps its missing line end. Compare
    // the row above where the new key follows such a line.
    QTest::newRow("CR-only file keeps CR") << QByteArray("[A]\ra=1\r[B]\rb=2") << "A"
                                           << "c"
                                           << "3" << QByteArray("[A]\ra=1\rc=3\r[B]\rb=2");
    // The first line ends in CR, so the blank line, the header and the key that are added all end
    // in CR, although the line just before them ends in LF. The line ends already there are not
    // evened out.
    QTest::newRow("new line ends follow the first line end")
        << QByteArray("[A]\ra=1\r\nb=2\n") << "B"
        << "x"
        << "1" << QByteArray("[A]\ra=1\r\nb=2\n\r[B]\rx=1\r");
    // Here even the lines not written to change their bytes, since the whole text moves to UTF-8:
    // the a umlaut becomes c3 a4. The result has no byte order mark, and the CRLF line ends are
    // kept.
    QTest::newRow("UTF-16 file written back as UTF-8")
        << QByteArray("\xff\xfe[\0A\0]\0\r\0\n\0n\0=\0\xe4\0\r\0\n\0", 22) << "A"
        << "k"
        << "1" << QByteArray("[A]\r\nn=\xc3\xa4\r\nk=1\r\n");
    // Only the 1 after "a=" may differ. The single e4 bytes, the junk line, the mixed line ends
    // and the missing last line end all have to survive, so untouched lines can't be decoded and
    // encoded anew.
    QTest::newRow("foreign lines and encodings untouched")
        << QByteArray("; Kommentar \xe4\r\n junk line\n[A]\nname=Schrift\xe4\na=1\n[Z]\nz=\xe4")
        << "A"
        << "a"
        << "2"
        << QByteArray("; Kommentar \xe4\r\n junk line\n[A]\nname=Schrift\xe4\na=2\n[Z]\nz=\xe4");
    // The blanks reach the file, but reading trims them, so a value whose outer blanks matter does
    // not survive being written and read.
    QTest::newRow("value written as given, blanks kept") << QByteArray("[A]\n") << "A"
                                                         << "Item0"
                                                         << " x " << QByteArray("[A]\nItem0= x \n");
    // Each CR and each LF becomes one blank, so the CRLF before y leaves two. Written as it is,
    // the value would open a section [B] and lose its end.
    QTest::newRow("line break in a value cannot add a line")
        << QByteArray("[A]\na=1\n") << "A"
        << "a"
        << "x\n[B]\r\ny" << QByteArray("[A]\na=x [B]  y\n");
    QTest::newRow("non-ASCII value written as UTF-8")
        << QByteArray() << "A"
        << "FontName" << QString::fromUtf8("Schrift€")
        << QByteArray("[A]\nFontName=Schrift\xe2\x82\xac\n");
}

void TestIniFile::write()
{
    QFETCH(QByteArray, fixture);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    // As in read(), an empty fixture leaves the file missing; such rows show what the first write
    // creates.
    writeFixture(fixture, !fixture.isEmpty());
    IniFileStore store(iniPath());
    store.writeString(section, key, value);
    // The bytes are compared before the value is read back, so a mistake in writing can't be
    // hidden by one in reading that undoes it.
    QCOMPARE(fileBytes(), expected);
    // Read back as written, trimmed; a line break was stored as a blank.
    QCOMPARE(store.readString(section, key, QStringLiteral("<default>")),
             QString(value).replace(u'\n', u' ').replace(u'\r', u' ').trimmed());
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"zvruler.ini"});
}

void TestIniFile::erase_data()
{
    QTest::addColumn<QByteArray>("fixture");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("expected");

    // Erasing takes all sections of the name, unlike reading and writing, which use the first one
    // only. A copy left behind would become the first and its keys would come to light.
    QTest::newRow("every section of that name with all its lines")
        << QByteArray("[A]\na=1\n[B]\nb=2\n[a]\nc=3\n") << "A" << QByteArray("[B]\nb=2\n");
    // A section reaches from its header to the next header. The blank line above the erased header
    // belongs to [Lineal] and stays, and LF lines around the CRLF block are not altered.
    QTest::newRow("list section between others")
        << QByteArray("[Lineal]\nx=1\n\n[Lineal.ColorDialog1.CustomColors]\r\nCount=1\r\nItem0="
                      "ColorA=FFFFFFFF\r\n[Z]\nz=1\n")
        << "lineal.colordialog1.customcolors" << QByteArray("[Lineal]\nx=1\n\n[Z]\nz=1\n");
    // With nothing to erase, not even the missing last line end is added.
    QTest::newRow("missing section leaves the file as it is")
        << QByteArray("[A]\na=1") << "B" << QByteArray("[A]\na=1");
    QTest::newRow("missing file is not created") << QByteArray() << "A" << QByteArray("<no file>");
}

void TestIniFile::erase()
{
    QFETCH(QByteArray, fixture);
    QFETCH(QString, section);
    QFETCH(QByteArray, expected);
    writeFixture(fixture, !fixture.isEmpty());
    IniFileStore store(iniPath());
    store.eraseSection(section);
    QCOMPARE(fileBytes(), expected);
}

// Where the profile functions read a hand-made file in a way of their own: enclosing quotes,
// a section that comes twice, a line without '='. Each row reads a key and then writes it.
void TestIniFile::profileRules_data()
{
    QTest::addColumn<QByteArray>("fixture");
    QTest::addColumn<QString>("key");        // in section A
    QTest::addColumn<QString>("expected");   // what is read; <default> when nothing is
    QTest::addColumn<QByteArray>("written"); // the file after writing "new" to the key

    const QString dflt = QStringLiteral("<default>");
    QTest::newRow("double quotes dropped") << QByteArray("[A]\nk=\"Courier New\"\n") << "k"
                                           << "Courier New" << QByteArray("[A]\nk=new\n");
    // The order counts: blanks go first, so that the quotes are at the ends, then the quotes.
    // Writing also drops the blanks around '=' and the old quotes.
    QTest::newRow("single quotes dropped, blanks around them first")
        << QByteArray("[A]\nk =  'unCM'  \n") << "k"
        << "unCM" << QByteArray("[A]\nk=new\n");
    // One quote is taken from each end and no more, so of two pairs the inner one remains part of
    // the value.
    QTest::newRow("one pair only") << QByteArray("[A]\nk=\"\"x\"\"\n") << "k"
                                   << "\"x\"" << QByteArray("[A]\nk=new\n");
    // After the quotes are gone the value is not trimmed again, which makes quoting the way to
    // keep outer blanks in a hand-made file.
    QTest::newRow("blanks inside the quotes kept") << QByteArray("[A]\nk=\" x \"\n") << "k"
                                                   << " x " << QByteArray("[A]\nk=new\n");
    QTest::newRow("quoted empty value is empty, not missing") << QByteArray("[A]\nk=\"\"\n") << "k"
                                                              << "" << QByteArray("[A]\nk=new\n");
    // Both ends must carry the same quote character; a double quote closed by a single one
    // encloses nothing.
    QTest::newRow("unmatched quotes stay") << QByteArray("[A]\nk=\"x'\n") << "k"
                                           << "\"x'" << QByteArray("[A]\nk=new\n");
    QTest::newRow("opening quote alone stays") << QByteArray("[A]\nk=\"x\n") << "k"
                                               << "\"x" << QByteArray("[A]\nk=new\n");
    // One character can't be both the opening and the closing quote, so a value needs at least two
    // before anything is removed.
    QTest::newRow("a lone quote stays") << QByteArray("[A]\nk='\n") << "k"
                                        << "'" << QByteArray("[A]\nk=new\n");
    QTest::newRow("quotes inside a value stay") << QByteArray("[A]\nk=a \"b\" c\n") << "k"
                                                << "a \"b\" c" << QByteArray("[A]\nk=new\n");
    // The write adds k to the first section even though a later copy has that key, so that the
    // next read, which looks only in the first, finds it.
    QTest::newRow("second section of a name: neither read nor written")
        << QByteArray("[A]\nx=1\n[B]\nb=2\n[a]\nk=3\n") << "k" << dflt
        << QByteArray("[A]\nx=1\nk=new\n[B]\nb=2\n[a]\nk=3\n");
    QTest::newRow("key in both copies: the first one's")
        << QByteArray("[A]\nk=1\n[A]\nk=2\n") << "k"
        << "1" << QByteArray("[A]\nk=new\n[A]\nk=2\n");
    // Reading gives the fallback, not empty text as "k=" would. Writing turns that same line into
    // k=new, without its blanks, instead of adding a second line.
    QTest::newRow("line without '=' is a key without a value")
        << QByteArray("[A]\n  k  \nz=1\n") << "k" << dflt << QByteArray("[A]\nk=new\nz=1\n");
    // The bare K is the first match and hides k=5, so both reading and writing stop at it; reading
    // does not look for a later line that has a value.
    QTest::newRow("bare key found before a later line with a value")
        << QByteArray("[A]\nK\nk=5\n") << "k" << dflt << QByteArray("[A]\nK=new\nk=5\n");
    QTest::newRow("whole line is the key, blanks inside included")
        << QByteArray("[A]\nmein Schluessel\n") << "mein Schluessel" << dflt
        << QByteArray("[A]\nmein Schluessel=new\n");
    // The line above the first header belongs to no section, so it stays as it is and the key is
    // added under [A].
    QTest::newRow("line without '=' before any section is no key")
        << QByteArray("k\n[A]\n") << "k" << dflt << QByteArray("k\n[A]\nk=new\n");
}

void TestIniFile::profileRules()
{
    QFETCH(QByteArray, fixture);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(QByteArray, written);
    writeFixture(fixture);
    // One store does both steps, so the write also has to work after the same object has already
    // read the file.
    IniFileStore store(iniPath());
    QCOMPARE(store.readString(QStringLiteral("A"), key, QStringLiteral("<default>")), expected);
    store.writeString(QStringLiteral("A"), key, QStringLiteral("new"));
    QCOMPARE(fileBytes(), written);
}

// The fallback is trimmed just like a stored value: " 7 " comes back as "7". Callers can't use
// outer blanks in it to tell a missing key from a stored one.
void TestIniFile::readingNeverCreatesTheFile()
{
    const IniFileStore store(iniPath());
    QCOMPARE(
        store.readString(QStringLiteral("Lineal"), QStringLiteral("Flags"), QStringLiteral(" 7 ")),
        QStringLiteral("7"));
    QVERIFY(!QFile::exists(iniPath()));
}

// Two obstacles: a path component that is a regular file, so the directory can't be created, and a
// directory standing where the settings file should go.
void TestIniFile::failedWriteThrowsWithFullPath_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("directory is a regular file") << "plainfile/zvruler.ini";
    QTest::newRow("file is a directory") << "adir";
}

void TestIniFile::failedWriteThrowsWithFullPath()
{
    QFETCH(QString, relativePath);
    {
        // The inner block closes the file, so its text is on disk before the store runs into it.
        QFile plain(m_dir->filePath(QStringLiteral("plainfile")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("keep me");
    }
    // Both obstacles are set up for both rows, so the checks at the end hold whichever path was
    // tried.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("adir")));
    const QString path = m_dir->filePath(relativePath);
    IniFileStore store(path);
    try {
        store.writeString(QStringLiteral("Lineal"), QStringLiteral("Flags"), QStringLiteral("0"));
        // Reached only when the write returns without throwing; a failure that was swallowed would
        // otherwise pass this test.
        QFAIL("the write did not fail");
    } catch (const ZvError &e) {
        // The message must name the path exactly as it was given to the store, because the text is
        // compared as a whole.
        QCOMPARE(e.message(), QStringLiteral("nach %1 kann nicht geschrieben werden").arg(path));
    }
    QFile plain(m_dir->filePath(QStringLiteral("plainfile")));
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QCOMPARE(plain.readAll(), QByteArray("keep me"));
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("adir"))).isDir());
    // QDir::Files leaves out the directory adir, so plainfile is the only name expected; a
    // temporary file left at this level would show up as a second one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"plainfile"});
}

// Reading must not create the directory either. Only the write makes it, and both missing levels,
// config and zvruler, at once.
void TestIniFile::firstWriteCreatesMissingDirectory()
{
    const QString path = m_dir->filePath(QStringLiteral("config/zvruler/zvruler.ini"));
    IniFileStore store(path);
    QCOMPARE(store.readString(QStringLiteral("A"), QStringLiteral("a"), QString()), QString());
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("config"))));
    store.writeString(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("1"));
    QCOMPARE(store.readString(QStringLiteral("A"), QStringLiteral("a"), QString()),
             QStringLiteral("1"));
}

// The disk refusing more bytes half-way through (a full disk, a quota) is simulated with the
// file size limit: the old file must come through whole and no temporary file stay behind.
void TestIniFile::writeCutShortLeavesOldFileWhole()
{
    // These are 27 bytes, so the limit below is 35, while the file with the long font name needs
    // 338. Writing over the old file in place would break off part of the way and leave it
    // damaged.
    const QByteArray old = "[Lineal]\nFlags=0\nOffset=12\n";
    writeFixture(old);
    IniFileStore store(iniPath());

    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, the signal
    // lets the write call fail with an error that the store can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards without special rights.
    rlimit limited = saved;
    limited.rlim_cur = rlim_t(old.size() + 8);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The outcome is only noted here and checked once limit and handler are restored: a failing
    // QVERIFY returns at once and would leave the limit in force for the tests that follow.
    bool failed = false;
    try {
        store.writeString(QStringLiteral("Lineal"), QStringLiteral("Font.Name"),
                          QString(300, u'x'));
    } catch (const ZvError &) {
        failed = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(failed);
    QCOMPARE(fileBytes(), old);
    // QDir::Hidden also lists names that begin with a dot, a common form for temporary files.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"zvruler.ini"});

    // With room again the same write goes through.
    store.writeString(QStringLiteral("Lineal"), QStringLiteral("Font.Name"), QStringLiteral("x"));
    // The result has 39 bytes, more than the 35 allowed before, so this also shows that the limit
    // is lifted. Nothing of the 300 characters from the failed attempt may appear.
    QCOMPARE(fileBytes(), old + "Font.Name=x\n");
}

void TestIniFile::untouchedDocumentRoundTripsByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("mixed line ends, no final end") << QByteArray("[A]\r\na=1\nb=2\r\n\r\n  x");
    // The length of 12 takes in the NUL that ends the literal, so the document has a NUL inside
    // and another after its last line end.
    QTest::newRow("lone CR and NUL bytes") << QByteArray("[A]\ra=1\n\0\xff\n", 12);
    QTest::newRow("only line ends") << QByteArray("\n\r\n\n");
}

// Works on the document alone, without a file or a store, so a difference can only come from
// splitting the bytes into lines and joining them again.
void TestIniFile::untouchedDocumentRoundTripsByteForByte()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(IniDocument::parse(bytes).toBytes(), bytes);
}

void TestIniFile::location()
{
    const QString exeDir = m_dir->filePath(QStringLiteral("bin"));
    const QString configDir = m_dir->filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(exeDir));
    // The directory of the program wins when it can be written, and the file lies directly in it.
    // The fallback below adds a zvruler directory, as the configuration directory is shared with
    // other programs.
    QCOMPARE(IniFileStore::locate(exeDir, configDir),
             QDir(exeDir).filePath(QStringLiteral("zvruler.ini")));
    // A directory that cannot be written (here: one that is gone) sends the file to the
    // user's configuration directory.
    const QString missing = m_dir->filePath(QStringLiteral("gone"));
    QCOMPARE(IniFileStore::locate(missing, configDir),
             QDir(configDir).filePath(QStringLiteral("zvruler/zvruler.ini")));
}

void TestIniFile::booleans_data()
{
    QTest::addColumn<QString>("text");
    // The decoder returns an empty optional for text it does not know, which lets a caller keep
    // its present value; -1 stands for that here.
    QTest::addColumn<int>("expected"); // -1: the value stays
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("lower case false") << "false" << 0;
    QTest::newRow("capitals with blanks") << "  TRUE " << 1;
    QTest::newRow("German word stays") << "Ja" << -1;
    QTest::newRow("number stays") << "1" << -1;
    QTest::newRow("empty stays") << "" << -1;
}

void TestIniFile::booleans()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const auto v = zvsettings::decodeBoolean(text);
    QCOMPARE(v.has_value() ? int(*v) : -1, expected);
    QCOMPARE(zvsettings::encodeBoolean(true), QStringLiteral("True"));
    QCOMPARE(zvsettings::encodeBoolean(false), QStringLiteral("False"));
}

void TestIniFile::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("blanks around 25") << " 25 " << 25;
    // Read as unsigned, the same 32 bits are 8000000F: 2147483663 less 4294967296 gives
    // -2147483633.
    QTest::newRow("negative system colour") << "-2147483633" << int(0x8000000F);
    QTest::newRow("hex with $") << "$FF" << 255;
    // Hexadecimal text may fill all 32 bits and then wraps to a negative number, while a decimal
    // number just one above the largest int is refused and gives 0.
    QTest::newRow("hex with 0x, all bits") << "0xFFFFFFFF" << -1;
    // Unlike the boolean and enumeration decoders, this one has no "stays" result: unreadable text
    // gives 0, which can't be told from a stored 0.
    QTest::newRow("letters give 0") << "abc" << 0;
    QTest::newRow("empty gives 0") << "" << 0;
    QTest::newRow("out of range gives 0") << "2147483648" << 0;
    QTest::newRow("trailing letters give 0") << "12px" << 0;
}

void TestIniFile::integers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(zvsettings::decodeInteger(text), expected);
    // Encodes the expected number, not the row's text, so rows with unreadable input take part
    // too, with 0.
    QCOMPARE(zvsettings::decodeInteger(zvsettings::encodeInteger(expected)), expected);
}

void TestIniFile::enumerations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -1: the value stays
    QTest::newRow("identifier") << "unPica" << int(TUnits::unPica);
    QTest::newRow("lower case") << "uncm" << int(TUnits::unCM);
    QTest::newRow("blanks around") << " UNINCHES " << int(TUnits::unInches);
    QTest::newRow("German word stays") << "Zoll" << -1;
    QTest::newRow("ordinal number stays") << "1" << -1;
    // The whole identifier has to match; "unP" begins both unPica and unPixel and must select
    // neither.
    QTest::newRow("prefix of an identifier stays") << "unP" << -1;
}

void TestIniFile::enumerations()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const QMetaEnum type = QMetaEnum::fromType<TUnits>();
    const auto v = zvsettings::decodeEnum(type, text);
    QCOMPARE(v.value_or(-1), expected);
    // Rows without a result have no enumerator for -1 to encode, so the way back is tried only for
    // the others.
    if (expected >= 0)
        QCOMPARE(zvsettings::decodeEnum(type, zvsettings::encodeEnum(type, expected)), expected);
}

void TestIniFile::styleSets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("encoded");
    using F = TFont;
    QTest::newRow("bold and italic with comma and blank")
        << "[fsBold, fsItalic]" << int(F::fsBold | F::fsItalic) << "[fsBold,fsItalic]";
    // An unknown word is skipped and the rest still counts; the set as a whole is not refused.
    QTest::newRow("unknown word ignored") << "[fsBold,fett]" << int(F::fsBold) << "[fsBold]";
    QTest::newRow("empty text") << "" << 0 << "[]";
    QTest::newRow("empty brackets") << "[]" << 0 << "[]";
    QTest::newRow("no brackets, runs of separators, any case")
        << "fsstrikeout,, ,FSUNDERLINE" << int(F::fsUnderline | F::fsStrikeOut)
        << "[fsUnderline,fsStrikeOut]";
    // The encoder has a fixed order of its own, so the order in which the words were read is lost
    // and equal sets give equal text.
    QTest::newRow("all four in reverse order")
        << "[fsStrikeOut,fsUnderline,fsItalic,fsBold]"
        << int(F::fsBold | F::fsItalic | F::fsUnderline | F::fsStrikeOut)
        << "[fsBold,fsItalic,fsUnderline,fsStrikeOut]";
}

void TestIniFile::styleSets()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(QString, encoded);
    const QMetaEnum type = QMetaEnum::fromType<TFont::TFontStyles>();
    QCOMPARE(zvsettings::decodeSet(type, text), expected);
    QCOMPARE(zvsettings::encodeSet(type, expected), encoded);
}

void TestIniFile::normalPos_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // "-" for a missing number
    QTest::newRow("four numbers") << "283,132,705,159" << QStringList{"283", "132", "705", "159"};
    QTest::newRow("two numbers and a blank") << "50 60" << QStringList{"50", "60", "-", "-"};
    // A run of commas and blanks counts as one separator and does not stand for missing numbers,
    // so -5 comes first. The fifth number, 11, is ignored.
    QTest::newRow("runs of commas and blanks")
        << " ,-5,, 7 ,  9,10,11" << QStringList{"-5", "7", "9", "10"};
    // A word that is no number still uses up its place: 60 remains the top and does not move up to
    // the left.
    QTest::newRow("a word that is no number") << "x,60" << QStringList{"-", "60", "-", "-"};
    QTest::newRow("empty") << "" << QStringList{"-", "-", "-", "-"};
}

void TestIniFile::normalPos()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const zvsettings::NormalPos p = zvsettings::decodeNormalPos(text);
    QStringList got;
    for (const auto &v : {p.left, p.top, p.right, p.bottom})
        got.append(v ? QString::number(*v) : QStringLiteral("-"));
    QCOMPARE(got, expected);
    // Right and bottom are stored as position plus size: 283 + 422 = 705 and 132 + 27 = 159.
    // QRect::right() and bottom() would give one less each.
    QCOMPARE(zvsettings::encodeNormalPos(QRect(283, 132, 422, 27)),
             QStringLiteral("283,132,705,159"));
}

namespace {
// The rule in 128 bits: -(a * b / c) rounded half away from zero, then saturated.
qint32 negatedMulDivReference(qint64 a, qint64 b, qint64 c)
{
    // No product of two 64-bit numbers can overflow here. The divisor c has to be positive, since
    // the rounding below compares against it without its sign.
    const __int128 p = __int128(a) * b;
    __int128 q = p / c;
    const __int128 r = p % c;
    // Division cuts towards zero and the remainder has the sign of p, so the step away from zero
    // follows p. For size 8 at 96 ppi, 768 / 72 is 10 with 48 left; twice 48 is at least 72, which
    // gives 11 and, negated, -11.
    if ((r < 0 ? -r : r) * 2 >= c)
        q += p < 0 ? -1 : 1;
    q = -q;
    // Clamping comes after the change of sign, because negating the smallest int gives 2147483648,
    // one more than an int holds.
    return qint32(std::clamp<__int128>(q, INT32_MIN, INT32_MAX));
}
} // namespace

void TestIniFile::extremeFontValues_data()
{
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("size");   // set as the size, then the height read back
    QTest::addColumn<int>("height"); // set as the height, then the size read back
    QTest::addColumn<int>("heightFromSize");
    QTest::addColumn<int>("sizeFromHeight");
    constexpr int Min = INT32_MIN;
    constexpr int Max = INT32_MAX;
    // -1610612736 * 96 / 72 is exactly -2147483648; negated, it is one too large and becomes the
    // largest int.
    QTest::newRow("size whose height saturates below, 96 ppi")
        << 96 << -1610612736 << 0 << Max << 0;
    QTest::newRow("smallest size and height, 96 ppi") << 96 << Min << Min << Max << 1610612736;
    // The height gives 2147483647 * 72 / 96 = 1610612735.25, rounded down before the sign changes.
    // The smallest int in the row above divides evenly, hence the last digits 5 and 6.
    QTest::newRow("largest size and height, 96 ppi") << 96 << Max << Max << Min << -1610612735;
    QTest::newRow("smallest height at 72 ppi") << 72 << Min << Min << Max << Max;
    QTest::newRow("smallest height at 1 ppi") << 1 << Min << Min << 29826162 << Max;
    QTest::newRow("largest height at 1 ppi") << 1 << Max << Max << -29826162 << Min;
    // With the resolution as the divisor, 2147483648 * 72 / 2147483647 is just over 72, so nothing
    // saturates in this direction.
    QTest::newRow("smallest size at the largest resolution") << Max << Min << Min << Max << 72;
    QTest::newRow("size 8 at the largest resolution") << Max << 8 << -11 << -238609294 << 0;
    QTest::newRow("minus one at 1 ppi") << 1 << -1 << -1 << 0 << 72;
    // There and back is not exact in general: size 8 gives 10.67, so height -11, and height -11
    // gives 8.25, so size 8 again.
    QTest::newRow("design font at 96 ppi") << 96 << 8 << -11 << -11 << 8;
}

void TestIniFile::extremeFontValues()
{
    QFETCH(int, ppi);
    QFETCH(int, size);
    QFETCH(int, height);
    TFont font(ppi);
    font.setSize(size);
    // QTEST compares with the named column of the current row, which is why the two expected
    // values are not fetched above.
    QTEST(font.height(), "heightFromSize");
    font.setHeight(height);
    QTEST(font.size(), "sizeFromHeight");
    // Drawing takes any height.
    QVERIFY(font.toQFont().pixelSize() >= 1);
}

// Every pair of a value and a resolution from a spread over the whole range, against the rule
// worked in 128 bits: the sanitizer build stops at the first undefined step.
void TestIniFile::fontRuleAgainstWideArithmetic()
{
    // Powers of two and their neighbours in both signs sit where products cross the limits of an
    // int and where rounding tips over.
    QList<qint64> values;
    QList<qint64> resolutions;
    for (int bit = 0; bit < 31; ++bit) {
        for (const qint64 v : {qint64(1) << bit, (qint64(1) << bit) - 1, (qint64(1) << bit) + 1}) {
            values << v << -v;
            // The clamp is needed for bit 0, where the power less one is 0: the resolution is a
            // divisor when a size is worked out from a height.
            resolutions << std::clamp<qint64>(v, 1, INT32_MAX);
        }
    }
    // The loop stops at bit 30, so neither end of the int range comes out of it and both are added
    // by hand.
    values << INT32_MIN << INT32_MAX << 0;
    // At 72 ppi size and height differ only in sign; 71 and 73 lie just beside that point.
    resolutions << INT32_MAX << 72 << 96 << 71 << 73 << 144;
    for (const qint64 ppi : std::as_const(resolutions)) {
        // One font serves all values of a resolution, so each setter must fully replace what the
        // one before it left.
        TFont font{int(ppi)};
        for (const qint64 v : std::as_const(values)) {
            font.setSize(int(v));
            if (font.height() != negatedMulDivReference(v, ppi, 72))
                QFAIL(qPrintable(QStringLiteral("size %1 at %2 ppi").arg(v).arg(ppi)));
            font.setHeight(int(v));
            // The reverse direction swaps the factors: the height is multiplied by 72 and divided
            // by the resolution.
            if (font.size() != negatedMulDivReference(v, 72, ppi))
                QFAIL(qPrintable(QStringLiteral("height %1 at %2 ppi").arg(v).arg(ppi)));
        }
    }
}

ZV_TEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
