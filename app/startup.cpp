#include "app/startup.h"

#include "ui/commportnum.h"
#include "ui/mainform.h"
#include "ui/windows.h"

namespace qx40 {

StartedWindows start()
{
    // The port window needs the main window to hide; the main window is created hidden.
    auto *mainForm = new MainForm;
    mainForm->setAttribute(Qt::WA_DeleteOnClose);
    CommPortNum &commPortNum = Windows::commPortNum(*mainForm);
    commPortNum.show();
    return {mainForm, &commPortNum};
}

} // namespace qx40
