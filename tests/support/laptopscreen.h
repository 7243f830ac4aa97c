// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <cmath>

// The screen a test runs on, chosen before the application starts: QX40_TEST_SCREEN is
// "WIDTHxHEIGHT@SCALE" (a laptop's panel in device pixels and its scaling, 1366x768@1.5).
// The offscreen platform has no taskbar, so the screen it gets is the work area above a
// Windows taskbar of 40 pixels at 100 %. On the windows platform (under Wine, whose desktop
// and dots per inch the caller sets) the screen is the display's own.
class LaptopScreen
{
public:
    QSize panel;
    double scale = 1.0;

    static int taskbarHeight(double scale) { return int(std::lround(40 * scale)); }
    QSize workArea() const { return {panel.width(), panel.height() - taskbarHeight(scale)}; }

    // Takes QX40_TEST_SCREEN, else the given screen; false if it cannot be set up.
    bool setUp(const QString &fallback)
    {
        QString wanted = qEnvironmentVariable("QX40_TEST_SCREEN");
        if (wanted.isEmpty())
            wanted = fallback;
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)@([\\d.]+)$")).match(wanted);
        if (!match.hasMatch())
            return false;
        panel = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        scale = match.captured(3).toDouble();
        // Under Wine's windows platform, the display's own screen at Wine's dots per inch.
        if (qgetenv("QT_QPA_PLATFORM") == "windows")
            return true;
        if (!m_folder.isValid())
            return false;
        const QString config = m_folder.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        const QByteArray json = QStringLiteral(R"({"screens": [{"name": "laptop", "x": 0, "y": 0,
            "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96}]})")
                                    .arg(workArea().width())
                                    .arg(workArea().height())
                                    .toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
            return false;
        file.close();
        // The path follows a colon, which a drive letter would break.
        const QString relative = QDir::current().relativeFilePath(config);
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + relative.toLocal8Bit());
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        return true;
    }

private:
    QTemporaryDir m_folder;
};
