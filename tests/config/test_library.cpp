// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/library.h"
#include "support/bytenames.h"
#include "texts/filetexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace qx40;

namespace {
// Creates the file empty, or empties it if it already exists; if it cannot be opened, the failure
// is reported with the path as its message.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

#ifdef Q_OS_UNIX
// The library folder's path as the system's bytes, then name: names that Qt cannot write.
QByteArray libraryPathBytes(const QByteArray &name)
{
    // Joining the folder's encoded bytes with the raw name keeps bytes that no QString could
    // carry, so a call such as mkdir receives them unchanged.
    return QFile::encodeName(libraryFolderPath()) + name;
}

// The failure message shows the name in hex, since its bytes may not be printable or valid text.
void touchBytes(const QByteArray &name)
{
    QVERIFY2(makeFileByBytes(libraryFolderPath(), name), name.toHex().constData());
}
#endif
} // namespace

// Each test runs with a fresh temporary folder as the current folder, and the library folder
// resolves under the current folder, so the tests never share files.
class TestLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void folderAndPaths();
    void listedFileNames_data();
    void listedFileNames();
    void sortOrder_data();
    void sortOrder();
    void listingExample();
    void namesThatAreNotUtf8AreCounted();
    void linksAndOtherKindsOfFile();
    void emptyFolderIsCreated();
    void folderThatCannotBeCreated();
    void namesRefused_data();
    void namesRefused();

private:
    // Created in init and deleted in cleanup; deleting the QTemporaryDir removes the folder and
    // everything in it.
    QTemporaryDir *m_dir = nullptr;
    QString m_previousDir;
};

void TestLibrary::init()
{
    m_previousDir = QDir::currentPath();
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestLibrary::cleanup()
{
#ifdef Q_OS_UNIX
    // Entries whose names are not UTF-8 are removed by their bytes before the temporary folder
    // itself is deleted.
    removeNamesThatAreNotUtf8(libraryFolderPath());
#endif
    // Goes back to the earlier folder before deleting, so the process is not left inside the
    // removed folder.
    QDir::setCurrent(m_previousDir);
    delete m_dir;
    m_dir = nullptr;
}

void TestLibrary::folderAndPaths()
{
    const QString folder = QDir::currentPath() + "/patternConfigs/";
    QCOMPARE(libraryFolderPath(), folder);
    // The extension is appended to the name as given, so "Lobby" becomes "Lobby.qxc" inside the
    // folder path, which ends in a slash.
    QCOMPARE(configurationPath("Lobby"), folder + "Lobby.qxc");
    // Used exactly as typed: blanks, case and an extension already there all stay.
    QCOMPARE(configurationPath(" x.qxc "), folder + " x.qxc .qxc");
}

void TestLibrary::listedFileNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("listed");
    // The match is case-sensitive and needs the dot: ".qxc" alone is listed with an empty name,
    // while "x.QXC", "aqxc" and a doubled extension are not.
    QTest::newRow("plain") << "abc.qxc" << true;
    QTest::newRow("only extension") << ".qxc" << true;
    QTest::newRow("blank inside") << "a b.qxc" << true;
    QTest::newRow("upper-case extension") << "x.QXC" << false;
    QTest::newRow("extension twice") << "c.qxc.qxc" << false;
    QTest::newRow("other extension") << "notes.txt" << false;
    QTest::newRow("three characters") << "abc" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("extension without dot") << "aqxc" << false;
}

void TestLibrary::listedFileNames()
{
    QFETCH(QString, fileName);
    QFETCH(bool, listed);
    QCOMPARE(isListedFileName(fileName), listed);
}

// Rows follow UTF-16 code order: 'Z' (0x5A) comes before 'a' (0x61), and blank (0x20) < hyphen
// (0x2D) < full stop (0x2E), so "a b.qxc" < "a-b.qxc" < "a.qxc"; é (0xE9) sorts after 'z' (0x7A).
void TestLibrary::sortOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("empty") << QStringList() << QStringList();
    QTest::newRow("capitals first")
        << QStringList{"abc.qxc", "Zed.qxc", "a.qxc"} << QStringList{"Zed.qxc", "a.qxc", "abc.qxc"};
    QTest::newRow("blank and hyphen before full stop")
        << QStringList{"a.qxc", "a-b.qxc", "a b.qxc"} << QStringList{"a b.qxc", "a-b.qxc", "a.qxc"};
    QTest::newRow("prefix first") << QStringList{"ab", "a", ""} << QStringList{"", "a", "ab"};
    QTest::newRow("latin-1 after ascii")
        << QStringList{QString::fromLatin1("\xe9t\xe9"), "zoo", "Zoo"}
        << QStringList{"Zoo", "zoo", QString::fromLatin1("\xe9t\xe9")};
    QTest::newRow("reversed run") << QStringList{"e", "d", "c", "b", "a"}
                                  << QStringList{"a", "b", "c", "d", "e"};
}

void TestLibrary::sortOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    // The copy shows that sortCollection returns a sorted list and leaves its argument as it was.
    const QStringList given = names;
    QCOMPARE(sortCollection(names), sorted);
    QCOMPARE(names, given);
}

void TestLibrary::listingExample()
{
    QVERIFY(QDir().mkdir("patternConfigs"));
    // Of these, only the five exact ".qxc" files are expected in the listing; the rest must be
    // left out without being counted.
    for (const char *name : {"abc.qxc", "Zed.qxc", "a.qxc", "a b.qxc", "notes.txt", "x.QXC",
                             "c.qxc.qxc", ".qxc", "abc"})
        touch(libraryFolderPath() + name);
    // Sub-folders are not listed, whatever their name.
    QVERIFY(QDir().mkdir("patternConfigs/sub.qxc"));

    const Listing listing = listConfigurations();
    QVERIFY(!listing.failure);
    // The order is that of the full file names, with the extension removed afterwards: "a b.qxc"
    // comes before "a.qxc" because blank (0x20) < full stop (0x2E), and "a.qxc" comes before
    // "abc.qxc" because full stop < 'b'.
    QCOMPARE(listing.names, (QStringList{"", "Zed", "a b", "a", "abc"}));
    QCOMPARE(listing.unlistedNames, 0);
}

void TestLibrary::namesThatAreNotUtf8AreCounted()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows' file names are UTF-16: every name is valid");
#else
    QVERIFY(QDir().mkdir("patternConfigs"));
    // Listed as before: UTF-8 names, among them one that spells U+FFFD itself.
    for (const char *name : {"abc.qxc", "Zed.qxc", "caf\xc3\xa9.qxc", "\xef\xbf\xbd.qxc", "a.qxc"})
        touchBytes(name);
    // Left out and counted: configuration files whose names are not UTF-8.
    for (const char *name : {"caf\xe9.qxc", "\xff.qxc", "a\xed\xa0\x80.qxc"})
        touchBytes(name);
    // Left out and not counted: no configuration file whatever its name.
    for (const char *name : {"notes\xe9.txt", "x\xe9.QXC", "c\xe9.qxc.qxc"})
        touchBytes(name);
    // A sub-folder is made with a name that is not UTF-8; it must be neither listed nor counted,
    // because it is not a file.
    QCOMPARE(::mkdir(libraryPathBytes("sub\xe9.qxc").constData(), 0700), 0);

    const Listing listing = listConfigurations();
    QVERIFY(!listing.failure);
    // Sorted as ever, by character code.
    QCOMPARE(listing.names, (QStringList{"Zed", "a", "abc", QString::fromUtf8("caf\u00e9"),
                                         QString(QChar(0xFFFD))}));
    // The three counted names are the .qxc files that are not UTF-8. A real U+FFFD name is listed,
    // and it sorts after é because 0xFFFD > 0xE9. Each listed name must lead back to an existing
    // file through configurationPath.
    QCOMPARE(listing.unlistedNames, 3);
    // Each listed name opens its own file.
    for (const QString &name : listing.names)
        QVERIFY2(QFileInfo(configurationPath(name)).isFile(), qPrintable(name));
#endif
}

void TestLibrary::linksAndOtherKindsOfFile()
{
#ifndef Q_OS_UNIX
    QSKIP("links and pipes are POSIX's here");
#else
    QVERIFY(QDir().mkdir("patternConfigs"));
    touch(libraryFolderPath() + "plain.qxc");
    // A link to a file is listed as the file; a dangling link, a pipe and a folder are not.
    QVERIFY(QFile::link(libraryFolderPath() + "plain.qxc", libraryFolderPath() + "link.qxc"));
    QVERIFY(QFile::link(libraryFolderPath() + "gone", libraryFolderPath() + "dangling.qxc"));
    QCOMPARE(::mkfifo(libraryPathBytes("pipe.qxc").constData(), 0600), 0);
    QCOMPARE(::mkfifo(libraryPathBytes("pipe\xe9.qxc").constData(), 0600), 0);
    QVERIFY(QDir().mkdir("patternConfigs/folder.qxc"));
    // The relative target resolves inside the library folder, so this link that is not UTF-8
    // reaches a file and is the one name counted; the pipe with a name that is not UTF-8 is not
    // counted.
    QCOMPARE(::symlink("plain.qxc", libraryPathBytes("link\xe9.qxc").constData()), 0);

    const Listing listing = listConfigurations();
    QVERIFY(!listing.failure);
    QCOMPARE(listing.names, (QStringList{"link", "plain"}));
    QCOMPARE(listing.unlistedNames, 1);
#endif
}

void TestLibrary::emptyFolderIsCreated()
{
    // The folder starts out absent; listing creates it and returns no names and no failure.
    QVERIFY(!QFileInfo::exists("patternConfigs"));
    const Listing listing = listConfigurations();
    QVERIFY(!listing.failure);
    QVERIFY(listing.names.isEmpty());
    QVERIFY(QFileInfo(libraryFolderPath()).isDir());
}

void TestLibrary::folderThatCannotBeCreated()
{
    // A regular file in the folder's place: fails even for root.
    touch("patternConfigs");
    const Listing listing = listConfigurations();
    QVERIFY(listing.names.isEmpty());
    QVERIFY(listing.failure);
    // The failure text must mention the folder and say that it could not be created.
    const QString error = folderFailureText(*listing.failure);
    QVERIFY(error.contains("could not be created"));
    QVERIFY(error.contains("patternConfigs"));
}

void TestLibrary::namesRefused_data()
{
    QTest::addColumn<QString>("name");
    // Each non-empty value is a piece of text that the refusal must contain.
    QTest::addColumn<QString>("reasonHolds"); // empty: the name is accepted
    const QString leaves = "may not contain / or \\";
    const QString control = "control characters";
    // The accepted rows show that the empty name and "..." pass, while "." and ".." below are
    // refused with the same text as a slash.
    QTest::newRow("plain") << "Lobby"
                           << "";
    QTest::newRow("blanks and dots") << " a.b "
                                     << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("three dots") << "..."
                                << "";
    QTest::newRow("latin-1 letters") << QString::fromUtf8("Caf\u00e9 \u00c5") << "";
    QTest::newRow("slash") << "a/b" << leaves;
    QTest::newRow("parent") << "../escape" << leaves;
    QTest::newRow("backslash") << "a\\b" << leaves;
    QTest::newRow("dot") << "." << leaves;
    QTest::newRow("dot dot") << ".." << leaves;
    // The NUL is added as a QChar, because a string literal would end at it.
    QTest::newRow("NUL") << QString("Lobby") + QChar(0) + "x" << control;
    QTest::newRow("tab") << "a\tb" << control;
    QTest::newRow("line feed") << "a\n" << control;
    QTest::newRow("delete") << "a\x7f" << control;
    // U+0085 is a C1 control and is refused just like the C0 controls and DEL.
    QTest::newRow("C1 control") << QString("a") + QChar(0x85) << control;
}

void TestLibrary::namesRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, reasonHolds);
    const std::optional<NameRefusal> refusal = nameRefusal(name);
    const std::optional<QString> reason =
        refusal ? std::optional<QString>(nameRefusalText(*refusal)) : std::nullopt;
    QCOMPARE(reason.has_value(), !reasonHolds.isEmpty());
    if (reason)
        QVERIFY2(reason->contains(reasonHolds), qPrintable(*reason));
}

QTEST_GUILESS_MAIN(TestLibrary)
#include "test_library.moc"
