#pragma once

#include <QString>

namespace qx40 {

// What the user is told at the end of an upload, shared by the window and the command line.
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

} // namespace qx40
