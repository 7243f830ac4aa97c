// The file commands and the shutdown of the main window.
#include "ui/mainform.h"

#include "ui/configurationview.h"

namespace qx40 {

void MainForm::New_Click() {}

void MainForm::Load_Click() {}

void MainForm::Save_click() {}

void MainForm::Quit_Click() {}

void MainForm::Form_Unload()
{
    if (m_configurationView)
        m_configurationView->close();
}

} // namespace qx40
