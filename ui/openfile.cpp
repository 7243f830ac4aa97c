// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/openfile.h"

#include "config/library.h"
#include "ui/chooserlist.h"
#include "ui/mainwindowapi.h"
#include "ui/windowlook.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace qx40 {

namespace {

// The placeholder entry, which does nothing when chosen.
const QString kSelectEntry = QStringLiteral("Select Config File");
// The entry that starts a new configuration instead of loading a file.
const QString kNewEntry = QStringLiteral("** Create new config file **");
// The client size, given to the window and to the note that appears below the controls.
const QSize kClientSize(227, 103);

} // namespace

OpenFile::OpenFile(MainWindowApi &main)
    : SmallWindow(main), m_prompt(new QLabel(QStringLiteral("Select Configuration File"), this)),
      m_configurationList(new QComboBox(this)),
      m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      m_unlistedNote(new ChooserNote(this, m_configurationList, kClientSize))
{
    setObjectName(QStringLiteral("OpenFile"));
    setUpFixedWindow(this, QStringLiteral("Configuration File Selection"), kClientSize);

    setUpControl(m_prompt, "Label1", kLabelPoints, {18, 12, 193, 19});
    setUpControl(m_configurationList, "PatternSelector", kControlPoints, {7, 39, 211, 21},
                 QStringLiteral("Configuration"));
    makeWhite(m_configurationList);
    setUpControl(m_cancelButton, "CancelButton", kControlPoints, {74, 71, 67, 24},
                 QStringLiteral("Cancel"));
    makeWhite(m_cancelButton);
    m_prompt->setBuddy(m_configurationList);
    // No default button: Return in the list must not cancel, which at start-up would end the
    // program.
    m_cancelButton->setAutoDefault(false);

    setTabOrder(m_configurationList, m_cancelButton);
    // Focus starts in the list, so the arrow keys pick a configuration at once.
    m_configurationList->setFocus();

    // activated fires on every user choice, even of the entry already shown, and not on changes
    // the program makes.
    connect(m_configurationList, &QComboBox::activated, this, &OpenFile::onConfigurationChosen);
    // Cancel closes the chooser.
    connect(m_cancelButton, &QPushButton::clicked, this, &OpenFile::close);

    refillList();
}

void OpenFile::refillList()
{
    fillChooserList(this, m_configurationList, m_unlistedNote, {kSelectEntry, kNewEntry});
}

void OpenFile::onConfigurationChosen()
{
    const QString text = m_configurationList->currentText();
    if (text == kSelectEntry)
        return;
    if (text == kNewEntry) {
        // A new configuration shows the main window first and then resets it; a chosen file is
        // loaded first and shown after.
        m_main.showMainWindow();
        m_main.startNewConfiguration();
    } else {
        // configurationPath turns the listed name into the file's path in the library.
        m_main.loadConfiguration(configurationPath(text));
        m_main.showMainWindow();
    }
    // The chooser is hidden and set back to the placeholder, so the next time it appears it starts
    // from "Select Config File".
    hide();
    m_configurationList->setCurrentIndex(0);
}

} // namespace qx40
