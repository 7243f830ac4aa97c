// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfile.h"

#include "model/constants.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <optional>

namespace qx40 {

namespace {
// Reads and writes the configuration file, whose lines run in a fixed order: the model name, a
// version, the startup condition, kItemCount items (three count lines, then a size line, the bytes
// and a token line per slot), and the baud rate. Cursor hands out either the next line or an exact
// run of bytes. Reader walks that order once and stops at the first problem; fail() records it,
// and read() turns it into a ReadOutcome. writeConfiguration emits the same order with CR LF, and
// largestConfigurationFile bounds the size of anything it could produce.
constexpr char kLineEnd[] = "\r\n";

// Each error's number and description become the Failure a failed read reports.
struct ReadError
{
    int number;
    const char *description;
};

constexpr ReadError kEndOfFile{1, "Input past end of file"};
constexpr ReadError kVersionNotNumber{2, "Version is not a number"};
constexpr ReadError kUnknownStartup{3, "Unknown startup condition"};
constexpr ReadError kCountDoesNotFit{4, "Number does not fit its field"};
constexpr ReadError kElementCountOutOfRange{5, "Element count out of range"};
constexpr ReadError kSizeNotNumber{6, "Element size is not a number"};
constexpr ReadError kSizeOutOfRange{7, "Element size out of range"};
constexpr ReadError kCountsDisagree{8, "Counts disagree with the elements"};
constexpr ReadError kUnknownBaudRate{9, "Unknown baud rate"};

// An element holds one or two bytes, checked for both the size line and the bytes actually read.
constexpr int kMinElementSize = 1;
constexpr int kMaxElementSize = 2;
// The counts an item stores, each as wide as its field.
constexpr qint64 kLargestStringLength = std::numeric_limits<std::uint8_t>::max();
// The display length field is signed 16-bit, so it ranges from -32768 to 32767.
constexpr qint64 kLargestDisplayLength = std::numeric_limits<std::int16_t>::max();
constexpr qint64 kSmallestDisplayLength = std::numeric_limits<std::int16_t>::min();

// The file's bytes with a position; runs out with nullopt.
class Cursor
{
public:
    explicit Cursor(const QByteArray &data) : m_data(data) {}

    // Up to the next LF, without it and without one CR before it. The last line may lack both.
    std::optional<QByteArray> line()
    {
        // The cursor hands out no line once it is at the end. A file ending in LF therefore has no
        // trailing empty line, and an empty file fails on its first line with kEndOfFile.
        if (m_position >= m_data.size())
            return std::nullopt;
        qsizetype end = m_data.indexOf('\n', m_position);
        const qsizetype next = end < 0 ? m_data.size() : end + 1;
        // For "AB\r\nC", the first call finds LF at 3, resumes at 4 and trims the CR to give "AB";
        // the second finds no LF and gives "C".
        if (end < 0)
            end = m_data.size();
        else if (end > m_position && m_data.at(end - 1) == '\r')
            --end;
        QByteArray text = m_data.mid(m_position, end - m_position);
        m_position = next;
        return text;
    }

    std::optional<QByteArray> take(qsizetype count)
    {
        // A run longer than what is left gives nullopt, and the position stays where it was.
        if (m_data.size() - m_position < count)
            return std::nullopt;
        QByteArray bytes = m_data.mid(m_position, count);
        m_position += count;
        return bytes;
    }

private:
    const QByteArray &m_data;
    qsizetype m_position = 0;
};

// The number at the start of the line; 0 when there is none. Saturates far beyond any field.
qint64 leadingNumber(const QByteArray &line)
{
    qsizetype i = 0;
    while (i < line.size() && (line.at(i) == ' ' || line.at(i) == '\t'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line.at(i) == '-' || line.at(i) == '+'))
        negative = line.at(i++) == '-';
    // Capping at 2^40 keeps value * 10 from overflowing while still lying far outside every range
    // count() accepts.
    constexpr qint64 kCeiling = qint64(1) << 40;
    qint64 value = 0;
    // Only leading blanks and one sign are skipped, and digits stop at the first other byte: "
    // -12x" gives -12, and "abc" gives 0.
    for (; i < line.size() && line.at(i) >= '0' && line.at(i) <= '9'; ++i)
        value = std::min(kCeiling, value * 10 + (line.at(i) - '0'));
    return negative ? -value : value;
}

std::optional<int> wholeNumber(const QByteArray &line)
{
    // At most nine digits, so toInt cannot overflow. Unlike leadingNumber, any blank or trailing
    // byte rejects the line.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!pattern.match(QString::fromLatin1(line)).hasMatch())
        return std::nullopt;
    return line.toInt();
}

// Where a version stands among the layouts the reader tells apart.
enum class VersionAge { BeforeFirst, OlderLayout, Current };

// Digits with at most one decimal point, at least one digit, an optional sign. Checked by hand
// in one pass: a pattern would backtrack on a long line of digits. Compared digit by digit, not
// as a double, which a version too long for it would turn into 0 or round across a bound.
std::optional<VersionAge> versionAge(const QByteArray &line)
{
    qsizetype i = 0;
    // The sign is noted before it is skipped, so "-1" counts as negative.
    const bool negative = i < line.size() && line.at(i) == '-';
    if (i < line.size() && (line.at(i) == '+' || line.at(i) == '-'))
        ++i;
    QByteArray whole;
    QByteArray fraction;
    bool digits = false;
    bool point = false;
    for (; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c >= '0' && c <= '9') {
            digits = true;
            if (point)
                fraction += c;
            else if (!whole.isEmpty() || c != '0')
                whole += c;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // A line with no digits, such as "." or "+", is not a version.
    if (!digits)
        return std::nullopt;
    // "0.9" and "-1" both give BeforeFirst, because there is no nonzero whole part or the value is
    // negative.
    if (negative || whole.isEmpty())
        return VersionAge::BeforeFirst;
    // "1", "1.", "1.0" and "1.19" are the older layout because the first fraction digit is below
    // 2; "1.2", "2" and "10" are current.
    if (whole == "1" && (fraction.isEmpty() || fraction.at(0) < '2'))
        return VersionAge::OlderLayout;
    return VersionAge::Current;
}

class Reader
{
public:
    explicit Reader(const QByteArray &data) : m_cursor(data) {}

    ReadOutcome read()
    {
        ReadOutcome outcome;
        // A wrong first line outranks m_error and reports number 0 with the not-proper message.
        if (!readAll(outcome)) {
            outcome.status =
                m_notProper ? ReadOutcome::Status::NotProper : ReadOutcome::Status::Failed;
            outcome.failure =
                m_notProper ? Failure{0, notProperMessage()}
                            : Failure{m_error.number, QString::fromLatin1(m_error.description)};
            return outcome;
        }
        outcome.status = ReadOutcome::Status::Ok;
        return outcome;
    }

private:
    static QString notProperMessage()
    {
        return QStringLiteral("This file is not a proper ") + QLatin1String(ModelName) +
               QStringLiteral(" Configuration file");
    }

    bool fail(const ReadError &error)
    {
        m_error = error;
        return false;
    }

    bool line(QByteArray &text)
    {
        const std::optional<QByteArray> next = m_cursor.line();
        if (!next)
            return fail(kEndOfFile);
        text = *next;
        return true;
    }

    // Trailing text after the number is tolerated, but the value must lie within low to high
    // inclusive.
    bool count(qint64 low, qint64 high, qint64 &value)
    {
        QByteArray text;
        if (!line(text))
            return false;
        value = leadingNumber(text);
        return value >= low && value <= high ? true : fail(kCountDoesNotFit);
    }

    bool readAll(ReadOutcome &outcome)
    {
        QByteArray text;
        if (!line(text))
            return false;
        // The first line must equal the model name exactly, with no surrounding blanks.
        if (text != ModelName) {
            m_notProper = true;
            return false;
        }
        if (!line(text))
            return false;
        const std::optional<VersionAge> age = versionAge(text);
        if (!age)
            return fail(kVersionNotNumber);
        // Both flags are set before any later step can fail; callers only act on them when the
        // status is Ok.
        outcome.mayNotBeCompatible = *age == VersionAge::BeforeFirst;
        outcome.olderLayout = *age == VersionAge::OlderLayout;

        Configuration &configuration = outcome.configuration;
        if (!line(text))
            return false;
        const std::optional<StartupCondition> startup =
            startupConditionFromText(QString::fromLatin1(text));
        if (!startup)
            return fail(kUnknownStartup);
        configuration.startup = *startup;

        // Items fill the outcome's own configuration in place, so a failure partway leaves earlier
        // items read but the status Failed.
        for (int n = 1; n <= kItemCount; ++n) {
            if (!readItem(configuration.table.item(n), outcome.olderLayout))
                return false;
        }

        if (!line(text))
            return false;
        // The baud rate must match one of the known texts exactly.
        if (!baudRateTexts().contains(QString::fromLatin1(text)))
            return fail(kUnknownBaudRate);
        configuration.baudRate = QString::fromLatin1(text);
        return true;
    }

    bool readItem(ActionItem &item, bool olderLayout)
    {
        qint64 nextElement = 0;
        qint64 stringLength = 0;
        qint64 displayLength = 0;
        // The next-element field is a byte, so 0 to 255 pass here before the narrower slot bound
        // below.
        if (!count(0, std::numeric_limits<std::uint8_t>::max(), nextElement) ||
            !count(0, kLargestStringLength, stringLength) ||
            !count(kSmallestDisplayLength, kLargestDisplayLength, displayLength))
            return false;
        // Slot 0 does not exist and the slots end at 250: editing must never index past them.
        if (nextElement < 1 || nextElement > kMaxNextElement)
            return fail(kElementCountOutOfRange);

        QList<ActionItem::Slot> elements;
        elements.reserve(nextElement - 1);
        // nextElement points one past the last slot: 3 means slots 1 and 2 follow.
        for (int k = 1; k < nextElement; ++k) {
            QByteArray bytes;
            // In the older layout the bytes are a line of their own with no size line, so their
            // length is only checked afterwards.
            if (olderLayout) {
                if (!line(bytes))
                    return false;
            } else {
                QByteArray sizeLine;
                if (!line(sizeLine))
                    return false;
                const std::optional<int> size = wholeNumber(sizeLine);
                if (!size)
                    return fail(kSizeNotNumber);
                if (*size < kMinElementSize || *size > kMaxElementSize)
                    return fail(kSizeOutOfRange);
                const std::optional<QByteArray> raw = m_cursor.take(*size);
                // The CR LF that ends the bytes' line is skipped unexamined: the bytes may be
                // CR or LF themselves.
                if (!raw || !m_cursor.take(2))
                    return fail(kEndOfFile);
                bytes = *raw;
            }
            // This check repeats the size-line check for the current layout, and is the only
            // length check for the older one.
            if (bytes.size() < kMinElementSize || bytes.size() > kMaxElementSize)
                return fail(kSizeOutOfRange);
            QByteArray token;
            if (!line(token))
                return false;
            elements.append({bytes, token});
        }
        // The upload sends stringLength ahead of the bytes: a count that lies would put the
        // box out of step.
        return item.assign(elements, stringLength, displayLength) ? true : fail(kCountsDisagree);
    }

    Cursor m_cursor;
    // Number 0 with an empty description until fail() sets a real error.
    ReadError m_error{0, ""};
    bool m_notProper = false;
};
} // namespace

qint64 largestConfigurationFile()
{
    // sizeof kLineEnd counts the terminating NUL, so each line adds 2 bytes: line(0) is 2.
    const auto line = [](qint64 length) { return length + qint64(sizeof kLineEnd) - 1; };
    const auto digits = [](qint64 number) { return qint64(QByteArray::number(number).size()); };
    const auto longest = [](const QStringList &texts) {
        qint64 length = 0;
        for (const QString &text : texts)
            length = std::max(length, qint64(text.size()));
        return length;
    };
    // Each slot's size line is one digit; its bytes and tokens are counted in all, since the
    // item's counts bound their sums.
    const qint64 item = line(digits(kMaxNextElement)) + line(digits(kLargestStringLength)) +
                        line(digits(kLargestDisplayLength)) +
                        kSlotCount * (line(1) + line(0) + line(0)) + kLargestStringLength +
                        kLargestDisplayLength;
    // The header lines use the longest startup and baud texts, so the bound holds whichever one
    // the configuration has.
    return line(qint64(qstrlen(ModelName))) + line(qint64(qstrlen(FileLayoutVersion))) +
           line(longest(startupConditionTexts())) + kItemCount * item +
           line(longest(baudRateTexts()));
}

QByteArray writeConfiguration(const Configuration &configuration)
{
    QByteArray out;
    const auto line = [&out](const QByteArray &text) {
        out += text;
        out += kLineEnd;
    };
    line(ModelName);
    line(FileLayoutVersion);
    line(startupConditionText(configuration.startup).toLatin1());
    for (int n = 1; n <= kItemCount; ++n) {
        const ActionItem &item = configuration.table.item(n);
        line(QByteArray::number(item.nextElement));
        line(QByteArray::number(item.stringLength));
        line(QByteArray::number(item.displayLength));
        // The loop also stops at kSlotCount, so an item whose nextElement runs past the slots
        // still writes only real slots.
        for (int k = 1; k < item.nextElement && k <= kSlotCount; ++k) {
            // The size line, then the bytes, then the token: the same order that readItem expects
            // for the current layout.
            line(QByteArray::number(item.size(k)));
            line(item.bytes(k));
            line(item.token(k));
        }
    }
    line(configuration.baudRate.toLatin1());
    return out;
}

ReadOutcome readConfiguration(const QByteArray &data)
{
    // The Cursor keeps a reference to data, which is valid for the whole read since the Reader
    // lives only inside this call.
    return Reader(data).read();
}

} // namespace qx40
