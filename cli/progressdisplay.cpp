#include "progressdisplay.h"

#include "link/progress.h"
#include "output.h"

namespace qx40::cli {

namespace {
constexpr int kTrackerIntervalMs = 500;
constexpr int kBarWidth = 40;
} // namespace

ProgressDisplay::ProgressDisplay(bool terminal, std::function<int()> count, QObject *parent)
    : QObject(parent), m_terminal(terminal), m_count(std::move(count))
{
    m_tracker.setInterval(kTrackerIntervalMs);
    connect(&m_tracker, &QTimer::timeout, this, &ProgressDisplay::refresh);
}

void ProgressDisplay::start(int total)
{
    m_total = total;
    m_lastShown.clear();
    m_barDrawn = false;
    refresh();
    m_tracker.start();
}

void ProgressDisplay::finish(bool showFinalFigure)
{
    m_tracker.stop();
    if (showFinalFigure)
        refresh();
    if (m_barDrawn)
        printOut(QStringLiteral("\n"));
    m_barDrawn = false;
}

QString ProgressDisplay::bar(int count, int total, int width)
{
    const int filled = total > 0 ? int(qint64(width) * qBound(0, count, total) / total) : 0;
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
           QString(width - filled, QLatin1Char('.')) + QStringLiteral("]  ") +
           percentText(count, total) + QStringLiteral(" %");
}

void ProgressDisplay::refresh()
{
    const int count = m_count();
    if (m_terminal) {
        // Carriage return and erase to the end of the line: the bar is redrawn in place.
        printOut(QStringLiteral("\r") + bar(count, m_total, kBarWidth) + QStringLiteral("\x1b[K"));
        m_barDrawn = true;
        return;
    }
    const QString shown = percentText(count, m_total);
    if (shown == m_lastShown)
        return;
    m_lastShown = shown;
    printOut(QStringLiteral("Progress: ") + shown + QStringLiteral(" %\n"));
}

} // namespace qx40::cli
