// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/portprobe.h"
#include "ui/smallwindow.h"

#include <functional>

class QComboBox;
class QLabel;

namespace qx40 {

// The port window, the first of the program: stores the chosen free port and moves on to the
// open chooser.
class CommPortNum : public SmallWindow
{
    Q_OBJECT

public:
    using PortSource = std::function<QList<PortEntry>()>;
    // Where the entries come from, fillPortList unless replaced (nullptr restores it). Set before
    // the window is created.
    static void setPortSource(PortSource source);

    explicit CommPortNum(MainWindowApi &main);

signals:
    // A free port was chosen and handed to the main window; this window hides next.
    void portChosen();

private:
    void listPorts();
    void onPortPicked();
    void addEntry(const PortEntry &entry);
    void showEntryStatus(int index);

    QLabel *m_prompt;
    QComboBox *m_portList;
    // The device and the reason of the entry last highlighted or refused.
    QLabel *m_portStatus;
};

} // namespace qx40
