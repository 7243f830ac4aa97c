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

const QString kSelectEntry = QStringLiteral("Select Config File");
const QString kNewEntry = QStringLiteral("** Create new config file **");
const QSize kClientSize(227, 103);

} // namespace

OpenFile::OpenFile(MainWindowApi &main)
    : SmallWindow(main), Label1(new QLabel(QStringLiteral("Select Configuration File"), this)),
      PatternSelector(new QComboBox(this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      UnlistedNote(new ChooserNote(this, PatternSelector, kClientSize))
{
    setObjectName(QStringLiteral("OpenFile"));
    setUpFixedWindow(this, QStringLiteral("Configuration File Selection"), kClientSize);

    setUpControl(Label1, "Label1", kLabelPoints, {18, 12, 193, 19});
    setUpControl(PatternSelector, "PatternSelector", kControlPoints, {7, 39, 211, 21},
                 QStringLiteral("Configuration"));
    makeWhite(PatternSelector);
    setUpControl(CancelButton, "CancelButton", kControlPoints, {74, 71, 67, 24},
                 QStringLiteral("Cancel"));
    makeWhite(CancelButton);
    Label1->setBuddy(PatternSelector);
    // No default button: Return in the list must not cancel, which at start-up would end the
    // program.
    CancelButton->setAutoDefault(false);

    setTabOrder(PatternSelector, CancelButton);
    PatternSelector->setFocus();

    connect(PatternSelector, &QComboBox::activated, this, &OpenFile::PatternSelector_Click);
    connect(CancelButton, &QPushButton::clicked, this, &OpenFile::CancelButton_Click);

    Form_Load();
}

void OpenFile::Form_Load()
{
    getFileList();
}

void OpenFile::getFileList()
{
    fillChooserList(this, PatternSelector, UnlistedNote, {kSelectEntry, kNewEntry});
}

void OpenFile::PatternSelector_Click()
{
    const QString text = PatternSelector->currentText();
    if (text == kSelectEntry)
        return;
    if (text == kNewEntry) {
        m_main.showMainWindow();
        m_main.reloadMainForm();
    } else {
        m_main.load_file(configurationPath(text));
        m_main.showMainWindow();
    }
    hide();
    PatternSelector->setCurrentIndex(0);
}

void OpenFile::CancelButton_Click()
{
    close();
}

} // namespace qx40
