// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace qx40 {

// What the choosers and the port window need of the main window.
class MainWindowApi
{
public:
    virtual ~MainWindowApi() = default;

    // The configuration in the file replaces the one being edited.
    virtual void loadConfiguration(const QString &path) = 0;
    // Writes the configuration being edited; false when nothing was written.
    virtual bool saveConfiguration(const QString &path) = 0;
    // A fresh, empty configuration and no current file.
    virtual void startNewConfiguration() = 0;
    virtual void showMainWindow() = 0;
    // Hides the main window, which was initialised when it was created.
    virtual void hideMainWindow() = 0;
    virtual bool isMainWindowShown() const = 0;
    // Closes the other windows too; the program ends once no window is left.
    virtual void closeMainWindow() = 0;
    // The chosen port's number as decimal text.
    virtual void setCommPort(const QString &number) = 0;
};

} // namespace qx40
