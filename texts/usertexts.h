// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/configfile.h"
#include "config/document.h"

#include <QString>
#include <QStringList>

namespace qx40 {

// Every text the user reads in a message box, and the choosers' note, shared by the windows
// and, for the upload and the configuration files, by the command line. Built without widgets,
// so that the command line can link it.

// The end of an upload.
// Message A: the box is not answering at all, or stopped answering.
QString cannotCommunicateText();
QString cannotCommunicateTitle();
// Message B: a byte went unacknowledged.
QString problemSendingText();
QString problemSendingTitle();
QString uploadSucceededText();
QString portNotAvailableText();
QString portNotAvailableTitle();
// The two boxes of any other port error.
QString errorNumberText(int number);
QString errorMsgText(const QString &description);

// A failed read: "Error Number: n" CR LF "Error Msg   : description routine".
QString readFailureText(int number, const QString &description, const QString &routine);
// Shown before a file older than version 1.0 is taken over.
QString compatibilityNoticeText();
// Every box a read gives, in order: the compatibility notice, then its failure.
QStringList readMessages(const ReadOutcome &outcome);
// Every box a load or save gives, in order.
QStringList documentMessages(const Document::Outcome &outcome);

// The editor, the choosers, the port window and the file commands.
QString invalidHexText();
QString chooseAvailablePortText();
// A port's tooltip, for an adapter whose driver holds each received byte back for ms.
QString adapterLatencyText(int ms);
QString nameMissingText();
QString newPromptText();
QString quitPromptText();
QString savePromptTitle();
QString overwriteText(const QString &name);
QString overwriteTitle();
// The choosers' note on the configuration files their lists leave out (count of them, at least
// 1): names that are not valid UTF-8, which the window cannot load and save back.
QString unlistedNamesText(int count);

} // namespace qx40
