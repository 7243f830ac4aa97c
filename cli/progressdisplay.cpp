// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "progressdisplay.h"

#include "output.h"
#include "screencolumns.h"
#include "texts/percenttext.h"

namespace qx40::cli {

namespace {
// "[" "]  " "99.99 %": what a bar needs beside its hashes at the widest figure.
constexpr int kBarFrame = 11;
// The fewest hashes a bar is drawn with: at 20 columns the room is 19 and the width 19 - 11 = 8,
// so the line shows the figure alone.
constexpr int kNarrowestBar = 10;
} // namespace

// The timer only gets its interval here; start() runs it, so nothing is drawn before a track
// starts.
ProgressDisplay::ProgressDisplay(Style style, int refreshMs, QObject *parent)
    : QObject(parent), m_style(style)
{
    m_tracker.setInterval(refreshMs);
    connect(&m_tracker, &QTimer::timeout, this, &ProgressDisplay::refresh);
}

// Numbers come from a counter that only grows, so a removed track's number is never handed out
// again. A new track is not running until start().
int ProgressDisplay::addTrack(const QString &label, std::function<int()> count)
{
    Track track;
    track.label = label;
    track.count = std::move(count);
    m_tracks.emplace(m_nextTrack, track);
    return m_nextTrack++;
}

void ProgressDisplay::removeTrack(int track)
{
    // Finishing first takes a running track off the line while it still counts in m_tracks.size(),
    // which decides between a newline and a cleared line. Erasing afterwards means count is never
    // called again.
    finish(track, false);
    m_tracks.erase(track);
}

void ProgressDisplay::start(int track, int total)
{
    Track &t = m_tracks[track];
    t.total = total;
    t.running = true;
    // A cleared lastShown makes the Lines style print the first figure of a new run, even if it
    // equals the last run's.
    t.lastShown.clear();
    // Draws at once rather than waiting for the first tick. A single timer serves every track and
    // is never started when quiet.
    refresh();
    if (m_style != Style::Quiet && !m_tracker.isActive())
        m_tracker.start();
}

void ProgressDisplay::finish(int track, bool showFinalFigure)
{
    if (m_style == Style::Quiet)
        return;
    Track &t = m_tracks[track];
    // A track never started, or already finished, is ignored, so a second finish prints nothing.
    if (!t.running)
        return;
    if (showFinalFigure)
        refresh();
    t.running = false;
    if (m_style == Style::InPlace && m_lineDrawn) {
        // One port's bar stays with its final figure; several ports' line makes room.
        if (m_tracks.size() == 1)
            printErr(QStringLiteral("\n"));
        else
            clearLine();
        m_lineDrawn = false;
    }
    // The timer stops only when no track is left running.
    const bool anyRunning = std::any_of(m_tracks.cbegin(), m_tracks.cend(),
                                        [](const auto &entry) { return entry.second.running; });
    if (!anyRunning)
        m_tracker.stop();
}

void ProgressDisplay::clearLine()
{
    if (!m_lineDrawn)
        return;
    // A carriage return, then the ANSI sequence that erases to the end of the line.
    printErr(QStringLiteral("\r\x1b[K"));
    m_lineDrawn = false;
}

QString ProgressDisplay::bar(int count, int total, int width)
{
    // The fill is worked out in 64 bits so that width times count cannot overflow, and count is
    // clamped to the range 0 to total. For example, width 40, count 750 and total 1000 give 30
    // hashes and 10 dots. A total of 0 gives an empty bar.
    const int filled = total > 0 ? int(qint64(width) * qBound(0, count, total) / total) : 0;
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
           QString(width - filled, QLatin1Char('.')) + QStringLiteral("]  ") +
           percentText(count, total) + QStringLiteral(" %");
}

QString ProgressDisplay::inPlaceLine(const QStringList &labels, const QList<int> &counts,
                                     const QList<int> &totals, int columns)
{
    // One column is kept free so that the line never reaches the last column. A terminal of one
    // column or less gets nothing.
    const int room = columns - 1;
    if (room <= 0)
        return QString();
    // drawInPlace leaves the label empty only when a single track exists, so that case gets a bar.
    // At 80 columns the room is 79 and the width is min(40, 68) = 40.
    if (labels.size() == 1 && labels.first().isEmpty()) {
        const QString figure = percentText(counts.first(), totals.first()) + QStringLiteral(" %");
        // The bar is wide when the terminal is, and gives way to the figure alone when narrow.
        const int width = qMin(40, room - kBarFrame);
        if (width < kNarrowestBar)
            return figure.left(room);
        return bar(counts.first(), totals.first(), width);
    }
    // Labels are port names or paths, which may hold characters two columns wide.
    QStringList parts;
    for (qsizetype i = 0; i < labels.size(); ++i)
        parts << labels.at(i) + QLatin1Char(' ') + percentText(counts.at(i), totals.at(i)) +
                     QStringLiteral(" %");
    // The cut is counted in screen columns, not characters.
    return leftColumns(parts.join(QStringLiteral("  ")), room);
}

QString ProgressDisplay::prefix(const Track &track) const
{
    return m_tracks.size() > 1 ? track.label + QStringLiteral(": ") : QString();
}

void ProgressDisplay::drawInPlace()
{
    QStringList labels;
    QList<int> counts;
    QList<int> totals;
    for (const auto &[number, track] : m_tracks) {
        if (!track.running)
            continue;
        // The count is of every track, running or not. So one running track still shows its label
        // while a finished one remains.
        labels << (m_tracks.size() > 1 ? track.label : QString());
        counts << track.count();
        totals << track.total;
    }
    // With nothing running, the line already drawn is left as it is.
    if (labels.isEmpty())
        return;
    // Carriage return and erase to the end of the line: redrawn in place.
    printErr(QStringLiteral("\r") + inPlaceLine(labels, counts, totals, terminalColumns()) +
             QStringLiteral("\x1b[K"));
    m_lineDrawn = true;
}

void ProgressDisplay::refresh()
{
    switch (m_style) {
    case Style::Quiet:
        return;
    case Style::InPlace:
        drawInPlace();
        return;
    case Style::Lines:
        break;
    }
    for (auto &[number, track] : m_tracks) {
        if (!track.running)
            continue;
        const QString shown = percentText(track.count(), track.total);
        // The Lines style prints only when the percentage text changes, so a refresh that still
        // reads the same figure prints nothing.
        if (shown == track.lastShown)
            continue;
        track.lastShown = shown;
        printErr(prefix(track) + QStringLiteral("Progress: ") + shown + QStringLiteral(" %\n"));
    }
}

} // namespace qx40::cli
