// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application.h"
#include "app/information.h"
#include "app/startup.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The arguments are decoded with the local 8-bit encoding before QApplication exists, so help
    // and the version are answered without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const QString text = qx40::informationRequested(arguments); !text.isEmpty()) {
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (const QString reason = qx40::missingDisplayReason(); !reason.isEmpty()) {
        std::fprintf(stderr, "qx40: %s\n", qPrintable(reason));
        return 1;
    }
    // The handler is put in place just before QApplication's constructor, where a named display
    // that cannot be opened is found. It is put back right after, so later fatal messages reach
    // the earlier handler again.
    qx40::catchDisplayFailure();
    QApplication app(argc, argv);
    qx40::displayOpened();
    qx40::setUpApplication();
    qx40::start();
    return app.exec();
}
