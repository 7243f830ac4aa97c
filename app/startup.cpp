// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startup.h"

#include "ui/commportnum.h"
#include "ui/dialogs.h"
#include "ui/mainform.h"

#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace qx40 {

StartedWindows start(const UploadTimings &timings)
{
#ifdef Q_OS_UNIX
    // Past a file-size limit a save must fail with its message; the signal would end the
    // program and lose the edits.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The port window needs the main window to hide; the main window is created hidden.
    auto *mainForm = new MainForm(timings);
    mainForm->setAttribute(Qt::WA_DeleteOnClose);
    CommPortNum &portWindow = mainForm->dialogs().portWindow();
    portWindow.show();
    return {mainForm, &portWindow};
}

} // namespace qx40
