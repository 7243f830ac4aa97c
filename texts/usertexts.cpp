// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/usertexts.h"

#include "model/constants.h"
#include "texts/filetexts.h"

namespace qx40 {

namespace {
QString model()
{
    // ModelName is read as Latin-1 text and spliced into every box that names the device.
    return QLatin1String(ModelName);
}
} // namespace

QString cannotCommunicateText()
{
    return QStringLiteral("Cannot communicate with the ") + model() +
           QStringLiteral(". Cycle power, then check connection cable and programming switch.");
}

QString cannotCommunicateTitle()
{
    return QStringLiteral("Error With ") + model() + QStringLiteral(" communication");
}

QString problemSendingText()
{
    return QStringLiteral("Problem sending data to the ") + model() +
           QStringLiteral(". Cycle power on the ") + model() +
           QStringLiteral(" and re-try operation");
}

QString problemSendingTitle()
{
    return QStringLiteral("Error With ") + model();
}

QString uploadSucceededText()
{
    return QStringLiteral("Upload completed successfully!");
}

QString portNotAvailableText()
{
    return QStringLiteral("Port not available, please free up the selected port");
}

QString portNotAvailableTitle()
{
    return QStringLiteral("Comm Port Error");
}

QString errorNumberText(int number)
{
    return QStringLiteral("Error Number: ") + QString::number(number);
}

QString errorMsgText(const QString &description)
{
    return QStringLiteral("error msg: ") + description;
}

QString readFailureText(int number, const QString &description, const QString &routine)
{
    // CR LF splits the text into two lines: "Error Number: 5", then "Error Msg   : <description>
    // <routine>", with one space before the routine.
    return QStringLiteral("Error Number: ") + QString::number(number) + QStringLiteral("\r\n") +
           QStringLiteral("Error Msg   : ") + description + QLatin1Char(' ') + routine;
}

QString compatibilityNoticeText()
{
    // The program's own version is appended as Latin-1 text.
    return QStringLiteral("This ") + model() +
           QStringLiteral(" Configuration file may not be compatible with this software version ") +
           QLatin1String(SoftwareVersion);
}

namespace {
// The notice first, then the failure: its description alone where no routine is named.
QStringList shownInOrder(bool mayNotBeCompatible, const std::optional<Failure> &failure,
                         const QString &routine)
{
    QStringList shown;
    // The notice always comes before the failure, so a file that is both old and failed gives two
    // boxes in that order. With neither, the list is empty.
    if (mayNotBeCompatible)
        shown << compatibilityNoticeText();
    if (failure)
        shown << (routine.isEmpty()
                      ? failure->description
                      : readFailureText(failure->number, failure->description, routine));
    return shown;
}
} // namespace

QStringList readMessages(const ReadOutcome &outcome)
{
    // A read whose status is NotProper names no routine, so its failure shows as the description
    // alone. Any other status names kReaderName after the description.
    return shownInOrder(
        outcome.mayNotBeCompatible, outcome.failure,
        outcome.status == ReadOutcome::Status::NotProper ? QString() : QLatin1String(kReaderName));
}

QStringList documentMessages(const Document::Outcome &outcome)
{
    // documentFailure picks the one failure to show, and the outcome supplies its own routine,
    // which may be empty.
    return shownInOrder(outcome.mayNotBeCompatible, documentFailure(outcome),
                        outcome.failedRoutine);
}

QString invalidHexText()
{
    return QStringLiteral("Invalid Hex number. Hex numbers must be between 00 and FF");
}

QString chooseAvailablePortText()
{
    return QStringLiteral("Please choose an AVAILABLE port");
}

QString nameMissingText()
{
    return QStringLiteral("Please enter a Pattern Configuration name");
}

QString newPromptText()
{
    return QStringLiteral("Do you wish to save your current configuration?");
}

QString quitPromptText()
{
    return QStringLiteral("Do you wish to save your current configuration before quitting?");
}

QString savePromptTitle()
{
    // The Quit prompt shares the New prompt's title.
    return QStringLiteral("New File");
}

QString overwriteText(const QString &name)
{
    return QStringLiteral("Do you wish to overwrite the existing file '") + name +
           QLatin1Char('\'');
}

QString overwriteTitle()
{
    return QStringLiteral("Save File");
}

QString unlistedNamesText(int count)
{
    // Only a count of exactly 1 takes the singular; any other count, including 0, takes the plural
    // with the number.
    if (count == 1)
        return QStringLiteral("1 configuration file is not listed: its name is not valid UTF-8. "
                              "Rename it to list it.");
    return QStringLiteral("%1 configuration files are not listed: their names are not valid "
                          "UTF-8. Rename them to list them.")
        .arg(count);
}

// The factor compares the per-byte time at the given latency with the same time at 1 ms: 2.08 + ms
// over 2.08 + 1. For 16 ms that is 18.08 / 3.08, about 5.87, which rounds to 6.
QString adapterLatencyText(int ms)
{
    // Each byte of an upload waits for its one-byte reply: about 2 ms on the line at 9600 baud.
    return QStringLiteral("The adapter holds each byte it receives for %1 ms, which makes an "
                          "upload about %2 times slower. Set its latency timer to 1 ms.")
        .arg(ms)
        .arg(qRound((2.08 + ms) / 3.08));
}

} // namespace qx40
