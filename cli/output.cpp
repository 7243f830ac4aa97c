// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "output.h"

#include "config/localbytes.h"
#include "exitstatus.h"

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace qx40::cli {

namespace {
// Why standard output first refused a write; 0 while everything has arrived.
int g_outputError = 0;

void put(std::FILE *stream, const QByteArray &bytes)
{
    // errno is cleared first so that a value left by an earlier call is not taken as this write's
    // reason.
    errno = 0;
    // A short write and a failed flush both count as failure, and the flush is what pushes the
    // text out at once.
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) ==
                             std::size_t(bytes.size()) &&
                         std::fflush(stream) == 0;
    // Only standard output's first failure is kept, and later ones never replace it; EIO stands in
    // when the failing call set no errno. Failures on standard error are not recorded.
    if (!written && stream == stdout && g_outputError == 0)
        g_outputError = errno != 0 ? errno : EIO;
}
} // namespace

void printOut(const QString &text)
{
    put(stdout, toLocalBytes(text));
}

void printErr(const QString &text)
{
    put(stderr, toLocalBytes(text));
}

void writeOut(const QByteArray &bytes)
{
    put(stdout, bytes);
}

int finishOutput(int status)
{
    // Writing nothing still flushes standard output, so bytes left in its buffer are pushed out
    // and a failure there is caught before the status is chosen.
    put(stdout, QByteArray());
    if (g_outputError == 0)
        return status;
    printErr(QStringLiteral("qx40-cli: cannot write to standard output: %1\n")
                 .arg(qt_error_string(g_outputError)));
    // A failing status from the subcommand is kept as it is; only kSuccess becomes kWriteFailure.
    return status == kSuccess ? kWriteFailure : status;
}

QString escapedControls(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == '\n')
            shown += QLatin1String("\\n");
        else if (code == '\t')
            shown += QLatin1String("\\t");
        else if (code == '\r')
            shown += QLatin1String("\\r");
        else if (code < 0x20 || code == 0x7f)
            shown += QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
        else if (code >= 0x80 && code < 0xa0)
            shown += QStringLiteral("\\u%1").arg(uint(code), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

bool stdinIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdin)) != 0;
#else
    return ::isatty(STDIN_FILENO) != 0;
#endif
}

bool progressDrawnInPlace()
{
#ifdef Q_OS_WIN
    const bool terminal = _isatty(_fileno(stderr)) != 0;
#else
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
#endif
    // An unset TERM reads as empty, which counts as not dumb.
    return terminal && qEnvironmentVariable("TERM") != QLatin1String("dumb");
}

int terminalColumns()
{
    constexpr int kDefaultColumns = 80;
#ifdef Q_OS_WIN
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // The width of the visible window is used, not the width of the console's buffer.
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    // A column count of 0, a size the terminal does not know, falls through to COLUMNS.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    // A COLUMNS that is not a number, or is zero or negative, gives 80.
    return ok && columns > 0 ? columns : kDefaultColumns;
}

} // namespace qx40::cli
