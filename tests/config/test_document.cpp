// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfile.h"
#include "config/document.h"
#include "model/constants.h"
#include "support/configurations.h"
#include "support/filecontents.h"
#include "support/filesizelimit.h"
#include "texts/filetexts.h"
#include "texts/usertexts.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>
#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#endif

using namespace qx40;

namespace {
// Writes data to path, creating or truncating the file. It returns true only when the open
// succeeds and one write puts out every byte, so a short write counts as a failure; each caller
// wraps it in QVERIFY.
bool put(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The tail of the message for a refused oversized load, built once from
// largestConfigurationFile(). Callers put "Cannot open \"" and the native path in front of it, so
// the expected text follows whatever limit the library reports.
const QString kTooLarge = "\": it is larger than any configuration file (" +
                          QString::number(largestConfigurationFile()) + " bytes at most)";

// What a load or save must leave alone when it fails.
struct Snapshot
{
    // Copies the four parts a user can observe out of the document at construction, so later loads
    // and saves cannot change what was captured.
    explicit Snapshot(const Document &document)
        : configuration(document.configuration()), path(document.currentFilePath()),
          name(document.currentFileName()), caption(document.caption())
    {
    }
    // Equal only when all four parts match, so a failed operation that changed any one of them,
    // even just the caption, makes the comparison false.
    bool operator==(const Snapshot &other) const
    {
        return configuration == other.configuration && path == other.path && name == other.name &&
               caption == other.caption;
    }
    // Compared with Configuration's own operator==, as the tests do elsewhere.
    Configuration configuration;
    QString path;
    QString name;
    QString caption;
};
} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data supplies rows for the
// slot of the same name, which then runs once per row and reads that row's columns with QFETCH.
class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsWithoutFile();
    void loadMakesFileCurrent();
    void saveMakesFileCurrent();
    void saveKeptConfiguration();
    void heldConfigurationIsWhatASaveWrites();
    void reinitialiseForgetsFile();
    void pathsThatReadNothing_data();
    void pathsThatReadNothing();
    void failedReadChangesNothing_data();
    void failedReadChangesNothing();
    void fileThatCannotBeOpened();
    void olderVersionIsRewritten();
    void olderVersionRewriteFails();
    void rewriteKeepsModeAndOwners_data();
    void rewriteKeepsModeAndOwners();
    void oldVersionNoticeThenLoad();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void fullDiskNamesTheCause();
    void linksAreNeitherWrittenNorRead_data();
    void linksAreNeitherWrittenNorRead();
    void aLinkSwappedInIsNeverWrittenThrough();
    void libraryFolderMayBeALink();
    void oversizedFilesAreRefused_data();
    void oversizedFilesAreRefused();
    void readIsBoundedWhereTheSizeIsUnknown();

private:
    // A document holding the worked example, loaded from a file that is current.
    void loadWorkedExample(Document &document);

    // Replaced in every init(), so destroying the old QTemporaryDir removes the previous test's
    // folder and everything left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDocument::init()
{
    // The program ignores the signal at start; without that a write past the limit kills.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // init() runs before every test function and every data row, so each starts in a new, empty
    // folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Writes the worked-example fixture as Lobby.qxc in the test folder and loads it, so the document
// holds that configuration and that path is current. A QVERIFY failing here returns only from this
// helper, but the test is already recorded as failed.
void TestDocument::loadWorkedExample(Document &document)
{
    const QString path = m_dir->filePath("Lobby.qxc");
    QVERIFY(put(path, fixtures::read("worked-example.qxc")));
    const Document::Outcome outcome = document.loadFile(path);
    // loaded must hold as well as ok(), since ok() alone is also true for the wildcard path, which
    // loads nothing.
    QVERIFY(outcome.ok() && outcome.loaded);
    QVERIFY(document.configuration() == fixtures::workedExample());
}

void TestDocument::startsWithoutFile()
{
    // A new Document has no path, no name and a default configuration. Its caption then lacks the
    // file-name part that a current file adds.
    const Document document;
    QCOMPARE(document.currentFilePath(), QString());
    QCOMPARE(document.currentFileName(), QString());
    QCOMPARE(document.caption(), QString("QX-40P"));
    QVERIFY(document.configuration() == Configuration());
}

void TestDocument::loadMakesFileCurrent()
{
    Document document;
    loadWorkedExample(document);
    QCOMPARE(document.currentFilePath(), m_dir->filePath("Lobby.qxc"));
    QCOMPARE(document.currentFileName(), QString("Lobby.qxc"));
    // With a current file the caption is the file name, then two spaces, a dash, two spaces and
    // the model text.
    QCOMPARE(document.caption(), QString("Lobby.qxc  -  QX-40"));
    // A spot check that item names really came from the file, not only that the whole
    // configuration compared equal to the fixture.
    QCOMPARE(document.configuration().table.item(19).name, QString("Input 10 - falling edge"));
}

void TestDocument::saveMakesFileCurrent()
{
    Document document;
    loadWorkedExample(document);
    // The edit makes the configuration differ from Lobby.qxc. Comparing Other.qxc with
    // writeConfiguration therefore shows that the save wrote the edited table, not a copy of the
    // loaded file.
    appendElement(document.configuration().table.item(33), carriageReturnElement());
    const QString path = m_dir->filePath("Other.qxc");
    const Document::Outcome outcome = document.saveFile(path);
    QVERIFY(outcome.ok());
    // A successful save produces no messages at all.
    QCOMPARE(documentMessages(outcome), QStringList());
    QCOMPARE(document.currentFilePath(), path);
    QCOMPARE(document.currentFileName(), QString("Other.qxc"));
    QCOMPARE(document.caption(), QString("Other.qxc  -  QX-40"));
    QCOMPARE(contents(path), writeConfiguration(document.configuration()));
    // The file loaded before is left as it was.
    QCOMPARE(contents(m_dir->filePath("Lobby.qxc")), fixtures::read("worked-example.qxc"));
}

void TestDocument::saveKeptConfiguration()
{
    Document document;
    const Configuration kept = fixtures::workedExample();
    // The document starts as the default configuration. This edit makes it differ from both the
    // default and kept, so the checks can tell which one saveFile wrote.
    appendElement(document.configuration().table.item(2), carriageReturnElement());
    const Configuration edited = document.configuration();
    const QString path = m_dir->filePath("Kept.qxc");
    // The two-argument saveFile writes the configuration it is given, not the document's own. The
    // file must match the worked-example fixture byte for byte, while the document keeps its
    // edited configuration and still takes the path as current.
    QVERIFY(document.saveFile(path, kept).ok());
    QCOMPARE(contents(path), fixtures::read("worked-example.qxc"));
    QVERIFY(document.configuration() == edited);
    QCOMPARE(document.currentFilePath(), path);
    QCOMPARE(document.caption(), QString("Kept.qxc  -  QX-40"));
}

// Edits made after holding stay in the editor but never reach what is saved, until released.
void TestDocument::heldConfigurationIsWhatASaveWrites()
{
    Document document;
    loadWorkedExample(document);
    // Nothing held: the edits are what is saved.
    appendElement(document.configuration().table.item(1), characterElement('A'));
    // With nothing held, configurationToSave() follows configuration(), including the edit just
    // made.
    QVERIFY(document.configurationToSave() == document.configuration());
    const Configuration asked = document.configuration();
    // From here on, configurationToSave() returns the configuration as it was at this call.
    document.holdForSaving();
    appendElement(document.configuration().table.item(2), carriageReturnElement());
    QVERIFY(document.configurationToSave() == asked);
    // Confirms that the later edit reached the editor's configuration, so the previous check is
    // not passing merely because nothing changed.
    QVERIFY(document.configuration() != asked);
    document.releaseHeld();
    // After the release, what is saved follows the live edits again.
    QVERIFY(document.configurationToSave() == document.configuration());
}

void TestDocument::reinitialiseForgetsFile()
{
    Document document;
    loadWorkedExample(document);
    // Returns to exactly the state a new Document starts in, caption included.
    document.reinitialise();
    QCOMPARE(document.currentFilePath(), QString());
    QCOMPARE(document.currentFileName(), QString());
    QCOMPARE(document.caption(), QString("QX-40P"));
    QVERIFY(document.configuration() == Configuration());
}

// Each row names a path that loads no configuration. currentName is what currentFileName() must
// report afterwards; messages is the exact list expected, and an empty list means ok().
void TestDocument::pathsThatReadNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("currentName");
    QTest::addColumn<QStringList>("messages");
    // An empty name leaves the path ending in "/", naming the folder itself. The load is ok() with
    // no messages, and the current name is empty.
    QTest::newRow("trailing separator") << ""
                                        << "" << QStringList();
    // On Unix a real file by this name exists, yet nothing loads; the outcome is ok() and the
    // current name is the wildcard text itself.
    QTest::newRow("wildcard") << "*.qxc"
                              << "*.qxc" << QStringList();
    // A missing file and a folder give the same single message and fail. In both cases the path
    // still becomes current, with an empty current name.
    QTest::newRow("no file") << "Gone.qxc"
                             << "" << QStringList{"file does not exists"};
    QTest::newRow("a folder") << "Folder.qxc"
                              << "" << QStringList{"file does not exists"};
}

// The path becomes current all the same, so that the next upload's save goes there; the
// configuration and the caption stay.
void TestDocument::pathsThatReadNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QString, currentName);
    QFETCH(QStringList, messages);
    Document document;
    loadWorkedExample(document);
    const Snapshot before(document);
#ifdef Q_OS_UNIX
    // Even a real file named by the wildcard is not read (Windows allows no such name).
    QVERIFY(put(m_dir->filePath("*.qxc"), fixtures::read("fresh.qxc")));
#endif
    // Made in every row, although only the "a folder" row names it.
    QVERIFY(QDir(m_dir->path()).mkdir("Folder.qxc"));

    // Joined with "/" by hand so that the empty name yields a path with a trailing separator.
    const QString path = m_dir->path() + "/" + fileName;
    const Document::Outcome outcome = document.loadFile(path);
    QCOMPARE(outcome.ok(), messages.isEmpty());
    QVERIFY(!outcome.loaded);
    QCOMPARE(documentMessages(outcome), messages);
    // The full path is current even when the load failed. Only the name depends on the row.
    QCOMPARE(document.currentFilePath(), path);
    QCOMPARE(document.currentFileName(), currentName);
    QCOMPARE(document.caption(), before.caption);
    QVERIFY(document.configuration() == before.configuration);
}

void TestDocument::failedReadChangesNothing_data()
{
    const QByteArray example = fixtures::read("worked-example.qxc");
    // with(line, text) returns the worked example with one numbered line replaced, so each row
    // differs from a valid file in a single place.
    const auto with = [&example](int line, const QByteArray &text) {
        return fixtures::withLine(example, line, text);
    };
    const QString notProper = "This file is not a proper QX-40 Configuration file";
    const QString compatibility =
        "This QX-40 Configuration file may not be compatible with this software version 1.2";
    // Read failures are worded as "Error Number: n", CR LF, "Error Msg   : ", the text and then
    // the name readConfiguration; rows compare against these exact strings.
    const QString endOfFile =
        "Error Number: 1\r\nError Msg   : Input past end of file readConfiguration";
    const QString doesNotFit =
        "Error Number: 4\r\nError Msg   : Number does not fit its field readConfiguration";
    const QString elementCount =
        "Error Number: 5\r\nError Msg   : Element count out of range readConfiguration";
    const QString sizeOutOfRange =
        "Error Number: 7\r\nError Msg   : Element size out of range readConfiguration";
    const QString notANumber =
        "Error Number: 6\r\nError Msg   : Element size is not a number readConfiguration";
    const QString unknownBaudRate =
        "Error Number: 9\r\nError Msg   : Unknown baud rate readConfiguration";
    const QString disagree =
        "Error Number: 8\r\nError Msg   : Counts disagree with the elements readConfiguration";

    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("model in lower case") << with(1, "qx-40") << QStringList{notProper};
    QTest::newRow("model with a blank") << with(1, "QX-40 ") << QStringList{notProper};
    // An empty file fails on its first read with the same end-of-file error as a cut-off file.
    QTest::newRow("empty file") << QByteArray() << QStringList{endOfFile};
    QTest::newRow("version not a number")
        << with(2, "v1.2")
        << QStringList{
               "Error Number: 2\r\nError Msg   : Version is not a number readConfiguration"};
    QTest::newRow("unknown startup condition")
        << with(3, "on cts assertion")
        << QStringList{
               "Error Number: 3\r\nError Msg   : Unknown startup condition readConfiguration"};
    QTest::newRow("ends after line 50")
        << fixtures::firstLines(example, 50) << QStringList{endOfFile};
    // Keeps everything up to and including the CR LF before the first line that is just "O", so
    // the read runs out where more element bytes are expected.
    QTest::newRow("ends inside element bytes")
        << example.left(example.indexOf("\r\nO\r\n") + 2) << QStringList{endOfFile};
    QTest::newRow("no baud rate") << fixtures::firstLines(example, 108) << QStringList{endOfFile};
    QTest::newRow("nextElement 256") << with(4, "256") << QStringList{doesNotFit};
    QTest::newRow("stringLength -1") << with(14, "-1") << QStringList{doesNotFit};
    QTest::newRow("displayLength 32768") << with(15, "32768") << QStringList{doesNotFit};
    QTest::newRow("nextElement 252") << with(13, "252") << QStringList{elementCount};
    QTest::newRow("nextElement 0") << with(13, "0") << QStringList{elementCount};
    QTest::newRow("letters for nextElement") << with(13, "none") << QStringList{elementCount};
    QTest::newRow("element size letters") << with(7, "one") << QStringList{notANumber};
    QTest::newRow("element size with text") << with(7, "1 byte") << QStringList{notANumber};
    QTest::newRow("element size 0") << with(7, "0") << QStringList{sizeOutOfRange};
    QTest::newRow("element size 3") << with(7, "3") << QStringList{sizeOutOfRange};
    QTest::newRow("element size -1") << with(7, "-1") << QStringList{sizeOutOfRange};
    QTest::newRow("stringLength lies") << with(5, "3") << QStringList{disagree};
    QTest::newRow("displayLength lies") << with(6, "1") << QStringList{disagree};
    QTest::newRow("empty item claims bytes") << with(14, "5") << QStringList{disagree};
    QTest::newRow("unknown baud rate") << with(109, "9601") << QStringList{unknownBaudRate};
    QTest::newRow("old version, then a failure") << fixtures::withLine(with(2, "0.9"), 109, "")
                                                 << QStringList{compatibility, unknownBaudRate};
    // The older layout, with two lines replaced, fails with error 7 too, so element sizes are
    // checked in both layouts.
    QTest::newRow("older layout, element of three bytes")
        << fixtures::withLine(fixtures::withLine(fixtures::read("version-1.1.qxc"), 5, "4"), 7,
                              "AAA")
        << QStringList{sizeOutOfRange};
}

// A file that fails leaves the configuration and the current file as they were, so that the
// next upload cannot save a half-read table over it.
void TestDocument::failedReadChangesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, messages);
    Document document;
    loadWorkedExample(document);
    const Snapshot before(document);

    const QString path = m_dir->filePath("Bad.qxc");
    QVERIFY(put(path, file));
    const Document::Outcome outcome = document.loadFile(path);
    QVERIFY(!outcome.ok());
    QVERIFY(!outcome.loaded);
    QCOMPARE(documentMessages(outcome), messages);
    // Configuration, path, name and caption are all as they were before the load.
    QVERIFY(Snapshot(document) == before);
    // The bad file is neither rewritten nor removed by the failed load.
    QCOMPARE(contents(path), file);
}

void TestDocument::fileThatCannotBeOpened()
{
#ifndef Q_OS_UNIX
    QSKIP("no named pipes among Windows' files");
#else
    Document document;
    loadWorkedExample(document);
    const Snapshot before(document);
    // A pipe exists but would never end; reading it would hang the window.
    const QString path = m_dir->filePath("Pipe.qxc");
    // A FIFO in the library folder. mkfifo returns 0 on success, and mode 0600 lets this process
    // open it.
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    const Document::Outcome outcome = document.loadFile(path);
    QVERIFY(!outcome.ok());
    QCOMPARE(documentMessages(outcome).size(), 1);
    // Only the start is compared, because the reason that follows comes from the system. QVERIFY2
    // prints the actual message when the check fails.
    QVERIFY2(documentMessages(outcome).first().startsWith("Cannot open \"" + path + "\""),
             qPrintable(documentMessages(outcome).first()));
    QVERIFY(Snapshot(document) == before);
#endif
}

void TestDocument::olderVersionIsRewritten()
{
    const QString path = m_dir->filePath("Old.qxc");
    QVERIFY(put(path, fixtures::read("version-1.1.qxc")));
    Document document;
    const Document::Outcome outcome = document.loadFile(path);
    // Loading the 1.1 layout succeeds with no messages. It also replaces the file on disk with the
    // current layout, as the contents check below shows.
    QVERIFY(outcome.ok() && outcome.loaded);
    QCOMPARE(documentMessages(outcome), QStringList());
    QVERIFY(document.configuration() == fixtures::version11());
    QCOMPARE(contents(path), fixtures::read("version-1.1-rewritten.qxc"));
    QCOMPARE(document.currentFilePath(), path);
    QCOMPARE(document.caption(), QString("Old.qxc  -  QX-40"));
}

// The file was read whole, so its configuration is taken; the rewrite's failure is reported
// and the old file stays as it was.
void TestDocument::olderVersionRewriteFails()
{
    if (!FileSizeLimit::supported())
        QSKIP("no file-size limit on this system");
    const QString path = m_dir->filePath("Old.qxc");
    QVERIFY(put(path, fixtures::read("version-1.1.qxc")));
    Document document;
    Document::Outcome outcome;
    {
        // The limit object lives only in this block, so only the load and its rewrite run under
        // it. Sixteen bytes is far smaller than the rewritten file, so the rewrite cannot write
        // it.
        const FileSizeLimit limit(16);
        outcome = document.loadFile(path);
    }
    QVERIFY(!outcome.ok());
    // loaded is true while ok() is false: the configuration was taken even though the outcome
    // failed.
    QVERIFY(outcome.loaded);
    QCOMPARE(documentFailure(outcome)->number, 21);
    QCOMPARE(documentMessages(outcome).size(), 1);
    const QString message = documentMessages(outcome).first();
    // The message starts with error 21 and "Cannot write" with the quoted path, and ends with
    // saveFile, the name of the step that failed.
    QVERIFY2(message.startsWith("Error Number: 21\r\nError Msg   : Cannot write \"" + path + "\""),
             qPrintable(message));
    QVERIFY(message.endsWith(" saveFile"));
    QVERIFY(document.configuration() == fixtures::version11());
    QCOMPARE(document.currentFilePath(), path);
    // The old file still holds its 1.1 bytes, so the failed rewrite left no partial file at that
    // name.
    QCOMPARE(contents(path), fixtures::read("version-1.1.qxc"));
}

void TestDocument::rewriteKeepsModeAndOwners_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    // Each row has at least one of owner and group other than 0. A rewrite by root that took the
    // file over would therefore show up in the checks below.
    QTest::newRow("0444, another user's") << 0444u << 65534u << 65534u;
    QTest::newRow("0640, another group") << 0640u << 0u << 65534u;
    QTest::newRow("0600, another user's, root's group") << 0600u << 65534u << 0u;
}

// The window rewrites an older-layout file as it loads it; root doing so must not take the
// file over.
void TestDocument::rewriteKeepsModeAndOwners()
{
#ifndef Q_OS_UNIX
    QSKIP("owners and modes are POSIX's");
#else
    QFETCH(uint, mode);
    QFETCH(uint, owner);
    QFETCH(uint, group);
    // Giving a file to another owner with chown needs root, so the test only runs with effective
    // uid 0.
    if (geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    const QString path = m_dir->filePath("Old.qxc");
    QVERIFY(put(path, fixtures::read("version-1.1.qxc")));
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chown(name.constData(), owner, group), 0);
    QCOMPARE(::chmod(name.constData(), mode), 0);

    Document document;
    const Document::Outcome outcome = document.loadFile(path);
    QVERIFY(outcome.ok() && outcome.loaded);
    QCOMPARE(contents(path), fixtures::read("version-1.1-rewritten.qxc"));
    struct stat status = {};
    QCOMPARE(::stat(name.constData(), &status), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    QCOMPARE(uint(status.st_mode & 07777), mode);
    QCOMPARE(uint(status.st_uid), owner);
    QCOMPARE(uint(status.st_gid), group);
#endif
}

void TestDocument::oldVersionNoticeThenLoad()
{
    const QString path = m_dir->filePath("Ancient.qxc");
    QVERIFY(put(path, fixtures::withLine(fixtures::read("worked-example.qxc"), 2, "0.9")));
    Document document;
    const Document::Outcome outcome = document.loadFile(path);
    QVERIFY(outcome.ok() && outcome.loaded);
    QCOMPARE(documentMessages(outcome),
             QStringList{"This QX-40 Configuration file may not be compatible with this "
                         "software version 1.2"});
    QVERIFY(document.configuration() == fixtures::workedExample());
    // Read as the current layout and not rewritten.
    QCOMPARE(fixtures::lines(contents(path)).at(1), QByteArray("0.9"));
}

void TestDocument::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("fileName");
    // A sizeLimit of 0 means no limit is set. errorNumber is 20 for create failures and 21 for
    // write failures. The expected description is the description, the quoted path, a colon and
    // the reason.
    QTest::addColumn<int>("sizeLimit");
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("reason");
    // Lobby.qxc is a regular file, so nothing can be created beneath it. The next row's folder
    // does not exist.
    QTest::newRow("under a regular file") << "Lobby.qxc/x.qxc" << 0 << 20 << "Cannot create"
                                          << "Not a directory";
    QTest::newRow("in a missing folder") << "missing/x.qxc" << 0 << 20 << "Cannot create"
                                         << "No such file or directory";
    // A short write leaves Qt without a reason; the system's is the one to show.
    QTest::newRow("write fails over the loaded file") << "Lobby.qxc" << 64 << 21 << "Cannot write"
                                                      << "File too large";
}

void TestDocument::failedSaveChangesNothing()
{
    QFETCH(QString, fileName);
    QFETCH(int, sizeLimit);
    QFETCH(int, errorNumber);
    QFETCH(QString, description);
    QFETCH(QString, reason);
    Document document;
    loadWorkedExample(document);
    // The edit makes what a save would write differ from Lobby.qxc, so any overwrite would show in
    // its contents.
    appendElement(document.configuration().table.item(2), characterElement('x'));
    const Snapshot before(document);

    // Only rows that set a limit need the system to support one.
    if (sizeLimit && !FileSizeLimit::supported())
        QSKIP("no file-size limit on this system");
    const QString path = m_dir->filePath(fileName);
    Document::Outcome outcome;
    {
        // Left empty for rows without a limit. The block ends the limit's lifetime right after the
        // save.
        std::optional<FileSizeLimit> limit;
        if (sizeLimit)
            limit.emplace(sizeLimit);
        outcome = document.saveFile(path);
    }
    QVERIFY(!outcome.ok());
    QCOMPARE(documentFailure(outcome)->number, errorNumber);
    // Expected with native separators, as the message shows them. On Unix these are the same "/".
    const QString prefix = description + " \"" + QDir::toNativeSeparators(path) + "\": ";
#ifdef Q_OS_UNIX
    QCOMPARE(documentFailure(outcome)->description, prefix + reason);
#else
    // The system's own words, which differ between Windows' versions.
    QVERIFY2(documentFailure(outcome)->description.startsWith(prefix) &&
                 documentFailure(outcome)->description.size() > prefix.size(),
             qPrintable(documentFailure(outcome)->description));
#endif
    QCOMPARE(documentMessages(outcome), QStringList{documentFailure(outcome)->description});
    QVERIFY(Snapshot(document) == before);
    QCOMPARE(contents(m_dir->filePath("Lobby.qxc")), fixtures::read("worked-example.qxc"));
    // Lobby.qxc is the only file left: no temporary or partial file remains beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"Lobby.qxc"});
}

// A disk that fills part-way through a save: the message names the cause, not "Unknown error".
void TestDocument::fullDiskNamesTheCause()
{
#ifndef Q_OS_LINUX
    QSKIP("a small file system of its own needs Linux's mount namespaces");
#else
    if (geteuid() != 0)
        QSKIP("a small file system of its own needs root");
    // The mount stays in this process's own namespace.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        QSKIP("no mount namespace of its own here");
    QTemporaryDir small;
    const QByteArray where = QFile::encodeName(small.path());
    // A 64 KiB tmpfs that the largest configuration cannot fit in, so the save fails part-way.
    if (mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a small file system here");
    Document document;
    document.configuration() = fixtures::largestConfiguration();
    const QString path = small.filePath("Full.qxc");
    const Document::Outcome outcome = document.saveFile(path);
    // Listed before unmounting, hidden files included, so a leftover temporary file would be seen.
    const QStringList left = QDir(small.path()).entryList(QDir::Files | QDir::Hidden);
    // Unmounted before any check, because a failing QVERIFY returns at once and would leave the
    // tmpfs mounted.
    umount(where.constData());
    QVERIFY(!outcome.ok());
    QCOMPARE(documentFailure(outcome)->number, 21);
    QCOMPARE(documentFailure(outcome)->description,
             "Cannot write \"" + path + "\": No space left on device");
    QCOMPARE(left, QStringList());
    // The document never had a file, and the failed save gives it none.
    QCOMPARE(document.currentFilePath(), QString());
#endif
}

void TestDocument::linksAreNeitherWrittenNorRead_data()
{
    // The target's name inside a second temporary folder. kind says what, if anything, is made
    // there.
    QTest::addColumn<QString>("target"); // in a folder outside the library
    QTest::addColumn<QString>("kind");
    QTest::newRow("to a file outside") << "Precious.txt"
                                       << "file";
    QTest::newRow("dangling") << "Missing.qxc"
                              << "none";
    QTest::newRow("to a pipe") << "Pipe"
                               << "pipe";
    QTest::newRow("to a configuration outside") << "Elsewhere.qxc"
                                                << "configuration";
}

// Anyone who can write into the library must not be able to make a save replace a file
// elsewhere, or a load make such a file current.
void TestDocument::linksAreNeitherWrittenNorRead()
{
#ifndef Q_OS_UNIX
    QSKIP("on Windows QFile::link makes shortcuts, which are plain files");
#else
    QFETCH(QString, target);
    QFETCH(QString, kind);
    QTemporaryDir outside;
    const QString targetPath = outside.filePath(target);
    if (kind == "file")
        QVERIFY(put(targetPath, "precious"));
    else if (kind == "configuration")
        QVERIFY(put(targetPath, fixtures::read("version-1.1.qxc")));
    else if (kind == "pipe")
        QCOMPARE(mkfifo(QFile::encodeName(targetPath).constData(), 0600), 0);
    // Reading a pipe would wait for a writer.
    const QByteArray before = kind == "pipe" ? QByteArray() : contents(targetPath);

    Document document;
    loadWorkedExample(document);
    appendElement(document.configuration().table.item(2), characterElement('x'));
    const Snapshot snapshot(document);
    const QString link = m_dir->filePath("Linked.qxc");
    // QFile::link makes Linked.qxc in the library folder a symbolic link to the target.
    QVERIFY(QFile::link(targetPath, link));

    const Document::Outcome saved = document.saveFile(link);
    QVERIFY(!saved.ok());
    // The save is refused with create error 20 and a message that names the link as the reason.
    QCOMPARE(documentFailure(saved)->number, 20);
    QCOMPARE(documentMessages(saved), QStringList{"Cannot create \"" + link +
                                                  "\": it is a link; only plain "
                                                  "files in the library folder are written"});
    QVERIFY(Snapshot(document) == snapshot);

    const Document::Outcome loaded = document.loadFile(link);
    QVERIFY(!loaded.ok() && !loaded.loaded);
    QCOMPARE(documentMessages(loaded), QStringList{"Cannot open \"" + link +
                                                   "\": it is a link; only plain "
                                                   "files in the library folder are read"});
    QVERIFY(Snapshot(document) == snapshot);

    // The link itself is still there; it was not replaced by a regular file.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(targetPath).exists(), kind != "none");
    if (kind != "pipe")
        QCOMPARE(contents(targetPath), before);
    if (kind == "pipe") {
        struct stat status;
        // lstat looks at the target itself, which must still be a FIFO.
        QCOMPARE(lstat(QFile::encodeName(targetPath).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }
    // The outside folder holds only what the row made there: one entry, or none for the dangling
    // link.
    QCOMPARE(QDir(outside.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                 .size(),
             kind == "none" ? 0 : 1);
#endif
}

// Another user who can write in the folder swaps the name between a file and a link to a file
// of the saver's while saves run: no save ever writes into that file, and each save leaves
// either its own configuration or the other user's link at the name.
void TestDocument::aLinkSwappedInIsNeverWrittenThrough()
{
#ifndef Q_OS_UNIX
    QSKIP("on Windows QFile::link makes shortcuts, which are plain files");
#else
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim.txt");
    QVERIFY(put(victim, "precious"));
    const QString name = m_dir->filePath("Swapped.qxc");
    const QByteArray nameBytes = QFile::encodeName(name);
    const QByteArray victimBytes = QFile::encodeName(victim);
    const QByteArray linkBytes = QFile::encodeName(m_dir->filePath("link.tmp"));
    const QByteArray plainBytes = QFile::encodeName(m_dir->filePath("plain.tmp"));
    const QByteArray older = fixtures::read("version-1.1.qxc");

    // Set once the save loop ends to stop the swapper; it is atomic because both threads use it.
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        while (!done) {
            // Both made first, so that the name flips between them at once.
            ::unlink(linkBytes.constData());
            // If either preparation fails, the round starts over without touching the name.
            if (!put(QFile::decodeName(plainBytes), older) ||
                ::symlink(victimBytes.constData(), linkBytes.constData()) != 0)
                continue;
            ::rename(linkBytes.constData(), nameBytes.constData());
            ::rename(plainBytes.constData(), nameBytes.constData());
        }
    });
    Document document;
    loadWorkedExample(document);
    int saved = 0;
    // Up to 20000 attempts, stopping after 500 successes. A save that meets the link fails and is
    // simply not counted.
    for (int i = 0; i < 20000 && saved < 500; ++i)
        saved += document.saveFile(name).ok() ? 1 : 0;
    done = true;
    // Joined before the checks so that no swaps run while the victim is read.
    swapper.join();
    QCOMPARE(contents(victim), QByteArray("precious"));
    // The swaps must have let some saves through, or the race was never run.
    QVERIFY(saved > 0);
#endif
}

void TestDocument::libraryFolderMayBeALink()
{
#ifndef Q_OS_UNIX
    QSKIP("on Windows QFile::link makes shortcuts, which are plain files");
#endif
    // Unlike a link at the file's own name, a link in the folder part of the path is accepted for
    // both save and load.
    QVERIFY(QDir(m_dir->path()).mkdir("real"));
    const QString folder = m_dir->filePath("linked");
    QVERIFY(QFile::link(m_dir->filePath("real"), folder));
    Document document;
    appendElement(document.configuration().table.item(1), characterElement('x'));
    const Configuration edited = document.configuration();
    QVERIFY(document.saveFile(folder + "/Lobby.qxc").ok());
    QVERIFY(document.loadFile(folder + "/Lobby.qxc").loaded);
    QVERIFY(document.configuration() == edited);
    // The bytes land in the real folder behind the link.
    QCOMPARE(contents(m_dir->filePath("real/Lobby.qxc")), writeConfiguration(edited));
}

void TestDocument::oversizedFilesAreRefused_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("sparse");
    // One byte over the largest allowed size must be refused. The second row is 64 << 30 =
    // 68719476736 bytes.
    QTest::newRow("the largest, then one byte") << largestConfigurationFile() + 1 << false;
    QTest::newRow("64 GiB, sparse") << (qint64(64) << 30) << true;
}

void TestDocument::oversizedFilesAreRefused()
{
    QFETCH(qint64, size);
    QFETCH(bool, sparse);
    const QString path = m_dir->filePath("Huge.qxc");
    {
        // A valid configuration at its start: only its size is wrong.
        QByteArray data = writeConfiguration(fixtures::largestReadableConfiguration());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (!sparse)
            data.append(size - data.size(), 'x');
        QCOMPARE(file.write(data), data.size());
        // Writes only the configuration, then resize extends the file to its full size without
        // writing the rest.
        if (sparse && !file.resize(size))
            QSKIP("this file system cannot hold a sparse file of that size");
    }
    Document document;
    loadWorkedExample(document);
    const Snapshot before(document);
    const Document::Outcome outcome = document.loadFile(path);
    QVERIFY(!outcome.ok() && !outcome.loaded);
    QCOMPARE(documentMessages(outcome),
             QStringList{"Cannot open \"" + QDir::toNativeSeparators(path) + kTooLarge});
    QVERIFY(Snapshot(document) == before);
}

// Files of /proc report the size 0 whatever they hold: the read itself must stop.
void TestDocument::readIsBoundedWhereTheSizeIsUnknown()
{
#ifndef Q_OS_LINUX
    QSKIP("no /proc here");
#else
    // stat reports size 0 for this file, while reading it yields text, so a check of the size
    // alone cannot refuse it.
    const QString path = "/proc/self/smaps";
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() != 0)
        QSKIP("no /proc here");
    // Mappings that cannot merge, so that the file describes far more than any configuration.
    const long page = sysconf(_SC_PAGESIZE);
    const int count = 6000;
    void *area = mmap(nullptr, size_t(page) * count, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    QVERIFY(area != MAP_FAILED);
    for (int i = 0; i < count; i += 2)
        mprotect(static_cast<char *>(area) + i * page, size_t(page), PROT_NONE);

    Document document;
    loadWorkedExample(document);
    const Snapshot before(document);
    const Document::Outcome outcome = document.loadFile(path);
    // Unmapped before any check, because a failing QVERIFY returns at once and would leave the
    // area mapped.
    munmap(area, size_t(page) * count);
    QVERIFY(!outcome.ok() && !outcome.loaded);
    // The same refusal as for an oversized file, even though the size was reported as 0.
    QCOMPARE(documentMessages(outcome),
             QStringList{"Cannot open \"" + QDir::toNativeSeparators(path) + kTooLarge});
    QVERIFY(Snapshot(document) == before);
#endif
}

// Provides main() with a QCoreApplication and no GUI. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDocument)
#include "test_document.moc"
