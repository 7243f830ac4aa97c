#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace qx40::cli {

// The upload's progress, refreshed every 500 ms as the window's bar is: a bar redrawn in
// place on a terminal, otherwise a plain line each time the percentage has changed.
class ProgressDisplay : public QObject
{
    Q_OBJECT

public:
    // count() gives the bytes acknowledged so far.
    ProgressDisplay(bool terminal, std::function<int()> count, QObject *parent = nullptr);

    void start(int total);
    // Shows the final figure (after a success) and ends the bar's line.
    void finish(bool showFinalFigure);

    // "[#####.....]  50 %", width characters between the brackets.
    static QString bar(int count, int total, int width);

private:
    void refresh();

    bool m_terminal;
    std::function<int()> m_count;
    int m_total = 0;
    QString m_lastShown;
    bool m_barDrawn = false;
    QTimer m_tracker;
};

} // namespace qx40::cli
