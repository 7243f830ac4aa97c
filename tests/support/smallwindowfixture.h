// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/fakemainwindow.h"
#include "support/recordingmessageboxes.h"
#include "support/smallwindowcontrols.h"
#include "support/tempworkingdir.h"
#include "support/windowhelpers.h"
#include "ui/commportnum.h"
#include "ui/dialogs.h"
#include "ui/openfile.h"
#include "ui/savefile.h"

#include <QCoreApplication>
#include <QTest>

// One test's surroundings: an empty working directory, answered message boxes and a fake main
// window, shown as it is once the program is running, with the small windows it owns. Every
// small window goes with it.
struct SmallWindowFixture
{
    TempWorkingDir dir;
    RecordingMessageBoxes boxes;
    FakeMainWindow main;
    qx40::Dialogs dialogs{main};

    SmallWindowFixture() { main.shown = true; }
    ~SmallWindowFixture() { deletePendingWindows(); }
};

// A fixed border without minimise and maximise boxes, and the client size at 96 dpi scaled to
// the window's logical dpi.
inline void verifyFixedWindow(const QWidget *window, QSize clientAt96Dpi)
{
    const qreal scale = window->logicalDpiX() / 96.0;
    const QSize expected(qRound(clientAt96Dpi.width() * scale),
                         qRound(clientAt96Dpi.height() * scale));
    QCOMPARE(window->size(), expected);
    QCOMPARE(window->minimumSize(), expected);
    QCOMPARE(window->maximumSize(), expected);
    QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
}
