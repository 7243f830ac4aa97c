// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application.h"

#include "model/constants.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

namespace qx40 {

namespace {
QtMessageHandler previousHandler = nullptr;

void displayFailureHandler(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (type != QtFatalMsg) {
        previousHandler(type, context, message);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "qx40: The windows cannot be shown: the display%s%s could not be opened. Start "
                 "the program from a desktop session.\n",
                 display.isEmpty() ? "" : " ", display.constData());
    // Nothing is open yet; the toolkit is half started, so end without running its teardown.
    std::_Exit(1);
}
} // namespace

void catchDisplayFailure()
{
    previousHandler = qInstallMessageHandler(displayFailureHandler);
}

void displayOpened()
{
    qInstallMessageHandler(previousHandler);
}

QString missingDisplayReason()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A platform chosen on purpose (offscreen, vnc) needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QStringLiteral("No display to open the windows on: neither DISPLAY nor "
                              "WAYLAND_DISPLAY is set. Start the program from a desktop session.");
    }
#endif
    return {};
}

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("qx40"));
    QApplication::setOrganizationName(QLatin1String(ModelName));
    QApplication::setApplicationVersion(QLatin1String(SoftwareVersion));
    // Ties the windows to the desktop entry, whose name and icon the desktop then shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("qx40"));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/qx40-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

} // namespace qx40
