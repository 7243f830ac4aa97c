// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/uploadoutcome.h"

#include <QJsonObject>
#include <QString>

namespace qx40::cli {

// How one box's upload ended, as the command line reports it.
struct BoxResult
{
    QString file;
    QString port;   // as the user named it
    QString device; // what it named at the time
    UploadOutcome outcome;
    int status = 0;
    int bytesSent = 0;
    double seconds = 0;
    QString interruptedBy; // for an aborted upload: "Ctrl+C", "SIGTERM"...
    QString reason;        // why a port that is not available is not
    int number = 0;        // the box's number on its port in this batch, from 1
};

// "at item 12, byte 40 of 87", "at the sync byte"...; empty when the upload never reached the
// box (the port could not be opened).
QString stoppedAtText(const UploadOutcome &outcome);

// What the window would show, one message a line, then where the upload stopped. With a port
// prefix ("COM3: ") the whole report is one line.
QString boxReportText(const BoxResult &result, const QString &portPrefix);

// A name under key, and where it is not UTF-8 (file names, station names) its bytes in hex
// under key_bytes.
void insertName(QJsonObject &line, const QString &key, const QString &name);

// file, port, device, outcome, status, bytes_sent, seconds, stopped_at (null, or stage, item,
// byte, of and text) and message.
QJsonObject boxJson(const BoxResult &result);

// boxJson on one line.
QByteArray boxJsonLine(const BoxResult &result);

} // namespace qx40::cli
