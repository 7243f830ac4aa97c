// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace qx40 {

class CommPortNum;
class ConfigurationView;
class HelpForm;
class MainWindowApi;
class OpenFile;
class SaveFile;

// The one instance of each of these windows: created on first use, forgotten once closed.
namespace Windows {

CommPortNum &commPortNum(MainWindowApi &main);
CommPortNum *existingCommPortNum();

OpenFile &openFile(MainWindowApi &main);
OpenFile *existingOpenFile();

SaveFile &saveFile(MainWindowApi &main);
SaveFile *existingSaveFile();

// The summary and the help window are destroyed when closed.
ConfigurationView &configurationView();
ConfigurationView *existingConfigurationView();

HelpForm &helpForm();
HelpForm *existingHelpForm();

} // namespace Windows

} // namespace qx40
