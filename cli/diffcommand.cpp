// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// diff: what differs between two configurations, each a .qxc or a .json.
#include "commandline.h"
#include "commands.h"
#include "config/configjson.h"
#include "configinput.h"
#include "exitstatus.h"
#include "messages.h"
#include "model/configurationdiff.h"
#include "output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qx40::cli {

namespace {

// Each token as a JSON string, so that blanks at a token's ends and control characters show.
QString tokensText(const ActionItem &item)
{
    // An item with no elements shows as "(empty)" instead of a blank after "A:".
    if (item.elementCount() == 0)
        return QStringLiteral("(empty)");
    QStringList shown;
    for (const QJsonValue &token : tokensJson(item)) {
        // Wrapping the token in an array lets QJsonDocument write it compactly; mid(1, size - 2)
        // then strips the "[" and "]", e.g. ["ab "] becomes "ab " with its quotes.
        const QByteArray text = QJsonDocument(QJsonArray{token}).toJson(QJsonDocument::Compact);
        shown << QString::fromUtf8(text.mid(1, text.size() - 2));
    }
    return shown.join(QLatin1Char(' '));
}

// One difference in both output forms: heading, aText and bText for the plain report, fieldName, a
// and b for --json; a and aText come from A, b and bText from B.
struct Sides
{
    QString heading;
    QString fieldName;
    QJsonValue a;
    QJsonValue b;
    QString aText;
    QString bText;
};

// The startup condition uses its text in both forms and the baud rate its number in both; the Item
// case breaks out of the switch to the item code below.
Sides sides(const ConfigurationDifference &difference, const Configuration &a,
            const Configuration &b)
{
    switch (difference.field) {
    case ConfigurationDifference::Field::StartupCondition: {
        const QString aText = startupConditionText(a.startup);
        const QString bText = startupConditionText(b.startup);
        return {QStringLiteral("startup condition"),
                QStringLiteral("startup_condition"),
                aText,
                bText,
                aText,
                bText};
    }
    case ConfigurationDifference::Field::BaudRate:
        return {QStringLiteral("baud rate"),
                QStringLiteral("baud_rate"),
                a.baudRate,
                b.baudRate,
                a.baudRate,
                b.baudRate};
    case ConfigurationDifference::Field::Item:
        break;
    }
    // The same item number indexes both tables.
    const int n = difference.item;
    const ActionItem &aItem = a.table.item(n);
    const ActionItem &bItem = b.table.item(n);
    // The heading takes the item's name from A, e.g. "item 3: " followed by A's name for item 3.
    return {QStringLiteral("item %1: %2").arg(n).arg(aItem.name),
            QStringLiteral("item"),
            tokensJson(aItem),
            tokensJson(bItem),
            tokensText(aItem),
            tokensText(bItem)};
}

// Builds one JSON object per difference; number and name are null except for an item, and an
// item's name comes from A.
QByteArray differenceJsonLine(const ConfigurationDifference &difference, const Sides &shown,
                              const Configuration &a)
{
    const bool isItem = difference.field == ConfigurationDifference::Field::Item;
    const QJsonObject line{
        {QStringLiteral("field"), shown.fieldName},
        {QStringLiteral("number"), isItem ? QJsonValue(difference.item) : QJsonValue()},
        {QStringLiteral("name"),
         isItem ? QJsonValue(a.table.item(difference.item).name) : QJsonValue()},
        {QStringLiteral("a"), shown.a},
        {QStringLiteral("b"), shown.b},
    };
    // The compact form keeps each object on a single line, so the output holds one JSON object per
    // line.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

int runDiff(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Compares two configurations, each a .qxc or a .json file, and prints what differs: the "
        "startup condition, the baud rate, then each item that differs with its number and "
        "name and its tokens in A and in B. Nothing is printed when they are the same. The status "
        "is 0 when they are the same, 1 when they differ, 2 and up for errors."));
    parser.addPositionalArgument(QStringLiteral("A"),
                                 QStringLiteral("A .qxc or .json file; - reads standard input."));
    parser.addPositionalArgument(QStringLiteral("B"), QStringLiteral("The same."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Print one JSON line per difference: field (startup_condition, baud_rate "
                       "or item), number and name (null but for an item), a and b (a text, or "
                       "an item's tokens)."));
    parser.addOption(json);
    if (const auto status = parseArguments(parser, arguments, 2, 2))
        return *status;
    const QStringList paths = parser.positionalArguments();
    // Two "-" arguments are refused up front, since the second read of standard input would find
    // nothing.
    if (paths.at(0) == QLatin1String("-") && paths.at(1) == QLatin1String("-"))
        return usageError(QStringLiteral("standard input can be read only once"),
                          QStringLiteral("diff"));

    // A is read before B; the first failed read returns its status, so nothing is compared or
    // printed after it.
    QList<Configuration> read;
    for (const QString &path : paths) {
        const FormInput input = readConfigInput(path);
        printErr(readerMessages(input.input.messages));
        if (input.input.status != kSuccess)
            return input.input.status;
        read.append(input.input.configuration);
    }
    const Configuration &a = read.at(0);
    const Configuration &b = read.at(1);
    // The output follows the order of this list.
    const QList<ConfigurationDifference> found = differences(a, b);
    for (const ConfigurationDifference &difference : found) {
        const Sides shown = sides(difference, a, b);
        // In --json mode the bytes go out through writeOut; the plain report goes through
        // printOut.
        if (parser.isSet(json)) {
            writeOut(differenceJsonLine(difference, shown, a));
            continue;
        }
        printOut(shown.heading + QStringLiteral("\n  A: ") + shown.aText +
                 QStringLiteral("\n  B: ") + shown.bText + QLatin1Char('\n'));
    }
    // As diff(1) does it: 0 when nothing differs, 1 when something does; error statuses were
    // returned earlier.
    return found.isEmpty() ? kSuccess : kDifferent;
}

} // namespace qx40::cli
