// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/mainwindowapi.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <functional>

// Stands in for the main window: records what the small windows ask of it. Paths are recorded
// relative to the working directory, so that a test sees where in it a file would go.
class FakeMainWindow : public qx40::MainWindowApi
{
public:
    QStringList calls;
    bool shown = false;
    bool saveSucceeds = true;
    // What saveConfiguration writes, so that a test can tell which configuration reached the file.
    QByteArray configuration = "configuration";
    // The main window's own shutdown, run on the first close only, as QWidget::close does.
    std::function<void()> onClose;

    void loadConfiguration(const QString &path) override
    {
        calls << "loadConfiguration " + relative(path);
    }

    bool saveConfiguration(const QString &path) override
    {
        calls << "saveConfiguration " + relative(path);
        if (!saveSucceeds)
            return false;
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(configuration) >= 0 && file.commit();
    }

    void startNewConfiguration() override { calls << "startNewConfiguration"; }
    void showMainWindow() override
    {
        calls << "showMainWindow";
        shown = true;
    }
    void hideMainWindow() override
    {
        calls << "hideMainWindow";
        shown = false;
    }
    bool isMainWindowShown() const override { return shown; }
    void closeMainWindow() override
    {
        calls << "closeMainWindow";
        shown = false;
        if (m_closing)
            return;
        m_closing = true;
        if (onClose)
            onClose();
    }
    void setCommPort(const QString &number) override { calls << "setCommPort " + number; }

private:
    bool m_closing = false;

    static QString relative(const QString &path) { return QDir::current().relativeFilePath(path); }
};
