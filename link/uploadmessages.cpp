/*
 * Builds the fixed texts the user sees at the end of an upload, putting the model name from the
 * constants into those that name the box. Each function returns a new string and keeps no state.
 */
#include "link/uploadmessages.h"

#include "model/constants.h"

namespace qx40 {

namespace {
QString model()
{
    // ModelName is read as Latin-1 text.
    return QLatin1String(ModelName);
}
} // namespace

QString cannotCommunicateText()
{
    return QStringLiteral("Cannot communicate with the ") + model() +
           QStringLiteral(". Cycle power, then check connection cable and programming switch.");
}

QString cannotCommunicateTitle()
{
    return QStringLiteral("Error With ") + model() + QStringLiteral(" communication");
}

QString problemSendingText()
{
    return QStringLiteral("Problem sending data to the ") + model() +
           QStringLiteral(". Cycle power on the ") + model() +
           QStringLiteral(" and re-try operation");
}

QString problemSendingTitle()
{
    return QStringLiteral("Error With ") + model();
}

QString uploadSucceededText()
{
    return QStringLiteral("Upload completed successfully!");
}

QString portNotAvailableText()
{
    return QStringLiteral("Port not available, please free up the selected port");
}

QString portNotAvailableTitle()
{
    return QStringLiteral("Comm Port Error");
}

QString errorNumberText(int number)
{
    // The number is written in decimal, e.g. 8005 gives "Error Number: 8005".
    return QStringLiteral("Error Number: ") + QString::number(number);
}

QString errorMsgText(const QString &description)
{
    // The description is appended as it is, with no trimming or quoting.
    return QStringLiteral("error msg: ") + description;
}

} // namespace qx40
