// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/information.h"

#include "model/constants.h"
#include "texts/versiontext.h"

namespace qx40 {

namespace {

// The help text, with the model name from the constants put in for %1; the statuses it lists are
// the 0 and 1 that main returns, and the 1 that ends a display that fails while the toolkit
// starts.
QString help()
{
    return QStringLiteral(
               "Usage: qx40 [options]\n"
               "Composes the %1's 33 serial strings, keeps them as configurations in a library "
               "folder and uploads them into the box over a serial line. The program starts "
               "with the port window, then offers the configurations of the library folder, "
               "then shows the main window.\n"
               "\n"
               "Options:\n"
               "  -h, --help  Shows this help.\n"
               "  --version   Shows the program's version.\n"
               "\n"
               "The toolkit's own options, such as -platform NAME, -style STYLE or -reverse, "
               "are accepted as well.\n"
               "\n"
               "Exit status:\n"
               "  0    the program ended normally\n"
               "  1    no display to show the windows on, or the display could not be opened\n")
        .arg(QLatin1String(ModelName));
}

} // namespace

// Goes through the arguments after the program's name in order and answers the first one that asks
// for help or the version, so `qx40 --version --help` prints the version. Any other argument,
// including the toolkit's own, is passed over. An empty list, or one holding only the program's
// name, gives an empty text.
QString informationRequested(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return help();
        if (argument == QLatin1String("--version"))
            return versionText(QStringLiteral("qx40"));
    }
    return {};
}

} // namespace qx40
