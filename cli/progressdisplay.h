// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>

namespace qx40::cli {

// The uploads' progress on standard error, refreshed as the window's bar is. In place on a
// terminal: one port's bar, or every running port's percentage on one line, cut to the
// terminal's width so that a narrow pane never gets a line per refresh. Otherwise a plain line
// each time a percentage has changed. Nothing at all when quiet.
class ProgressDisplay : public QObject
{
    Q_OBJECT

public:
    enum class Style { InPlace, Lines, Quiet };

    ProgressDisplay(Style style, int refreshMs, QObject *parent = nullptr);

    // A port's track; label is shown beside its figure when there are several. count() gives
    // the bytes acknowledged so far. Returns the track's number.
    int addTrack(const QString &label, std::function<int()> count);
    void start(int track, int total);
    // Shows the track's final figure (after a success) and takes it off the line.
    void finish(int track, bool showFinalFigure);
    // The track is gone for good, its count no longer called.
    void removeTrack(int track);
    // Clears the line drawn in place, so that other output starts on a clean line; the next
    // refresh draws it again.
    void clearLine();

    // "[#####.....]  50 %", width characters between the brackets.
    static QString bar(int count, int total, int width);
    // What a line in place shows for the running tracks, at most columns - 1 screen columns so
    // that the terminal never wraps it.
    static QString inPlaceLine(const QStringList &labels, const QList<int> &counts,
                               const QList<int> &totals, int columns);

private:
    struct Track
    {
        QString label;
        std::function<int()> count;
        int total = 0;
        bool running = false;
        QString lastShown;
    };

    void refresh();
    void drawInPlace();
    QString prefix(const Track &track) const;

    Style m_style;
    // By number, which stays a track's as others come and go.
    std::map<int, Track> m_tracks;
    int m_nextTrack = 0;
    bool m_lineDrawn = false;
    QTimer m_tracker;
};

} // namespace qx40::cli
