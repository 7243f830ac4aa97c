// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

namespace qx40 {

class MainForm;

// Every window of the program at once, each in the state that asks most room of its
// controls: the main window with the Startup String item current and an upload under way,
// the port window with ports up to COM16, both choosers with their note on files they leave
// out, the summary and the help. The choosers' library folder lies in a temporary folder made
// the working directory.
class WindowSet
{
public:
    struct Entry
    {
        QString name;
        QPointer<QWidget> window;
    };

    WindowSet();
    ~WindowSet();
    WindowSet(const WindowSet &) = delete;
    WindowSet &operator=(const WindowSet &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QList<Entry> windows() const { return m_windows; }

private:
    QTemporaryDir m_folder;
    QString m_previousFolder;
    std::unique_ptr<MainForm> m_main;
    QList<Entry> m_windows;
};

} // namespace qx40
