// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every command's JSON against the README's list of keys: one style, every key listed once.
#include "clifixture.h"
#include "config/configfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

using namespace qx40;
using namespace qx40::test;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(QX40_FIXTURES_DIR "/") + name;
}

// The README's table of keys: the command named first in each row, and the keys of the row.
QMap<QString, QSet<QString>> documentedKeys()
{
    QFile readme(QStringLiteral(QX40_README_PATH));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QLatin1String("| command | keys |"));
    if (start < 0)
        return {};
    QMap<QString, QSet<QString>> keys;
    static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    const QStringList lines = text.mid(start).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size() && lines.at(i).trimmed().startsWith(QLatin1Char('|'));
         ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('|'));
        if (cells.size() < 4)
            return {};
        const QString command = code.match(cells.at(1)).captured(1).section(QLatin1Char(' '), 0, 0);
        // The values explained in brackets are no keys.
        static const QRegularExpression explained(QStringLiteral("\\([^)]*\\)"));
        const QString keyCell = QString(cells.at(2)).remove(explained);
        auto found = code.globalMatch(keyCell);
        while (found.hasNext()) {
            keys[command].insert(found.next().captured(1));
        }
    }
    return keys;
}

// Every key of a JSON value with its path, as the README writes it.
void collectKeys(const QJsonValue &value, const QString &path, QSet<QString> &keys)
{
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            collectKeys(element, path + QStringLiteral("[]"), keys);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key();
        keys.insert(key);
        collectKeys(it.value(), key, keys);
    }
}

// Keys of a whole document or of JSON lines; empty when any line is not JSON.
std::optional<QSet<QString>> keysOf(const QByteArray &out, bool lines)
{
    QSet<QString> keys;
    for (const QByteArray &line : lines ? out.trimmed().split('\n') : QList<QByteArray>{out}) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        collectKeys(document.object(), QString(), keys);
    }
    return keys;
}

} // namespace

class TestCliJsonKeys : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandPrintsTheListedKeys();
};

// A key printed and not listed, or listed and never printed, fails; so does a list that cannot
// be read.
void TestCliJsonKeys::everyCommandPrintsTheListedKeys()
{
    const QMap<QString, QSet<QString>> documented = documentedKeys();
    QCOMPARE(QStringList(documented.keys()),
             QStringList({"check", "diff", "ports", "report", "show", "upload"}));

    // Each a name in snake_case, maybe within its path (items[].number, stopped_at.stage).
    static const QRegularExpression snakeCase(
        QStringLiteral("^[a-z][a-z0-9_]*(\\[\\])?(\\.[a-z][a-z0-9_]*(\\[\\])?)*$"));
    for (const QSet<QString> &keys : documented) {
        for (const QString &key : keys)
            QVERIFY2(snakeCase.match(key).hasMatch(), qPrintable(key));
    }

    CliFixture f;
    auto box = f.addBox(5);
    SimulatorOptions stops;
    stops.stopAnsweringAt = 7;
    auto failing = f.addBox(6, stops);
    QVERIFY(box && failing);
    QMap<QString, QList<CliResult>> runs;
    runs["show"] << f.run({"show", "--json", fixture("line-end-bytes.qxc")})
                 << f.run({"convert", fixture("line-end-bytes.qxc"), "-"});
    runs["ports"] << f.run({"ports", "--json"});
    runs["check"] << f.run({"check", "--json", fixture("worked-example.qxc")});
    // A log with a box of each kind and a damaged line.
    const QString log = f.tempPath("station.log");
    QCOMPARE(f.run({"upload", fixture("worked-example.qxc"), "-p", "5", "--log", log}).status, 0);
    QCOMPARE(f.run({"upload", fixture("worked-example.qxc"), "-p", "6", "--log", log}).status, 9);
    {
        QFile damaged(log);
        QVERIFY(damaged.open(QIODevice::Append));
        // A station and a file named by bytes that are not UTF-8 add their bytes.
        damaged.write(
            R"({"time":"2026-03-01T09:00:00Z","station":"bad\ufffd",)"
            R"("station_bytes":"626164ff","file":"h\ufffd.qxc","file_bytes":"68e92e717863",)"
            R"("sha256":"ab12","outcome":"success","seconds":3})"
            "\n{\"time\":");
    }
    runs["report"] << f.run({"report", "--json", log});
    // So does a log so named, with a damaged line.
    const QByteArray oddLog = QFile::encodeName(f.tempPath("station")) + "\xe9.log";
    {
        const int descriptor = ::open(oddLog.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(descriptor >= 0);
        QCOMPARE(::write(descriptor, "{\n", 2), ssize_t(2));
        ::close(descriptor);
    }
    auto oddReport = f.prepare({});
    oddReport->setArguments({"-c", R"sh(exec "$0" report --json "$1$(printf '\351').log")sh",
                             oddReport->program(), f.tempPath("station")});
    oddReport->setProgram("bash");
    oddReport->start();
    runs["report"] << CliFixture::finish(*oddReport);
    ::unlink(oddLog.constData());
    runs["diff"] << f.run(
        {"diff", "--json", fixture("worked-example.qxc"), fixture("line-end-bytes.qxc")});
    runs["upload"] << f.run({"upload", "--json", fixture("worked-example.qxc"), "-p", "6"});
    // A file and a port named by bytes that are not UTF-8 add their bytes.
    const QByteArray link = QFile::encodeName(f.tempPath("caf")) + "\xe9";
    QCOMPARE(::symlink(QFile::encodeName(box->devicePath()).constData(), link.constData()), 0);
    const QByteArray file = QFile::encodeName(f.tempPath("h")) + "\xe9.qxc";
    QCOMPARE(
        ::symlink(QFile::encodeName(fixture("worked-example.qxc")).constData(), file.constData()),
        0);
    auto process = f.prepare({});
    process->setArguments(
        {"-c", R"sh(exec "$0" upload --json "$1$(printf '\351').qxc" -p "$2$(printf '\351')")sh",
         process->program(), f.tempPath("h"), f.tempPath("caf")});
    process->setProgram("bash");
    process->start();
    runs["upload"] << CliFixture::finish(*process);
    ::unlink(link.constData());
    ::unlink(file.constData());

    for (auto command = runs.begin(); command != runs.end(); ++command) {
        QSet<QString> printed;
        for (const CliResult &result : command.value()) {
            QVERIFY2(result.status == 0 || result.status == 1 || result.status == 9,
                     result.err.constData());
            const auto keys =
                keysOf(result.out, command.key() != "show" && command.key() != "report");
            QVERIFY2(keys, result.out.constData());
            printed.unite(*keys);
        }
        const QSet<QString> listed = documented.value(command.key());
        QVERIFY2(printed == listed, qPrintable(command.key() + ": printed, not listed: " +
                                               QStringList((printed - listed).values()).join(' ') +
                                               "; listed, not printed: " +
                                               QStringList((listed - printed).values()).join(' ')));
    }
}

QTEST_GUILESS_MAIN(TestCliJsonKeys)
#include "test_cli_jsonkeys.moc"
