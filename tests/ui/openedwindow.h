// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mainformfixture.h"

#include "support/fakeports.h"
#include "support/smallwindowfixture.h"
#include "ui/configurationview.h"
#include "ui/helpform.h"

#include <QAction>
#include <QStringList>
#include <optional>

// One of the program's windows, shown as the program shows it: "main", and the "summary" and
// the "help" it opens, over a real main window; the "port" window and the "open" and "save"
// choosers over a fake one. Every window goes with it.
struct OpenedWindow
{
    std::optional<MainFormFixture> main;
    std::optional<SmallWindowFixture> small;
    QWidget *window = nullptr;

    static QStringList names() { return {"main", "port", "open", "save", "summary", "help"}; }

    explicit OpenedWindow(const QString &name)
    {
        if (name == "main" || name == "summary" || name == "help") {
            main.emplace();
            window = &main->form;
            if (name == "summary") {
                QTest::mouseClick(main->form.findChild<QPushButton *>("ShowConfig"),
                                  Qt::LeftButton);
                window = main->form.configurationView();
            } else if (name == "help") {
                main->form.findChild<QAction *>("Content")->trigger();
                window = main->form.helpForm();
            }
            return;
        }
        small.emplace();
        qx40::CommPortNum::setPortSource([] { return kFakePorts; });
        if (name == "port")
            window = &small->dialogs.portWindow();
        else if (name == "open")
            window = &small->dialogs.openChooser();
        else
            window = &small->dialogs.saveChooser();
        qx40::CommPortNum::setPortSource(nullptr);
        window->show();
    }
    ~OpenedWindow()
    {
        // An open help outlives the main window; closed, it goes with it.
        if (main && main->form.helpForm())
            main->form.helpForm()->close();
    }
    OpenedWindow(const OpenedWindow &) = delete;
    OpenedWindow &operator=(const OpenedWindow &) = delete;
};
