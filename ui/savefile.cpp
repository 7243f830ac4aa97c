// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/savefile.h"

#include "config/library.h"
#include "ui/chooserlist.h"
#include "ui/mainwindowapi.h"
#include "ui/usermessages.h"
#include "ui/windowlook.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <limits>

namespace qx40 {

namespace {

// The placeholder entry of the list. onExistingChosen never saves under it, and resetEntries goes
// back to it by selecting index 0.
const QString kSelectEntry = QStringLiteral("** Select Config File **");
// The window's fixed client size. ChooserNote is handed the same size so that it can place itself
// within it.
const QSize kClientSize(228, 169);

} // namespace

// Every control is created with this window as its parent, so all of them go with the window.
// m_unlistedNote is given m_configurationList, so m_unlistedNote must stay declared after the
// list: members are set up in declaration order, not in the order written here.
SaveFile::SaveFile(MainWindowApi &main)
    : SmallWindow(main),
      m_existingCaption(new QLabel(QStringLiteral("Save As -  Existing Config"), this)),
      m_configurationList(new QComboBox(this)), m_orCaption(new QLabel(QStringLiteral("or"), this)),
      m_newNameCaption(new QLabel(QStringLiteral("Save As - New Config"), this)),
      m_newNameEntry(new QLineEdit(this)),
      m_saveButton(new QPushButton(QStringLiteral("Save"), this)),
      m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      m_unlistedNote(new ChooserNote(this, m_configurationList, kClientSize))
{
    setObjectName(QStringLiteral("SaveFile"));
    setUpFixedWindow(this, QStringLiteral("Save File"), kClientSize);

    setUpControl(m_existingCaption, "Label1", kLabelPoints, {7, 20, 178, 16});
    setUpControl(m_configurationList, "PatternSelector", kControlPoints, {7, 37, 211, 21},
                 QStringLiteral("Existing configuration"));
    setUpControl(m_orCaption, "Label2", kLabelPoints, {94, 64, 19, 18});
    setUpControl(m_newNameCaption, "Label3", kLabelPoints, {7, 87, 150, 16});
    setUpControl(m_newNameEntry, "ModelToSave", kControlPoints, {7, 110, 211, 20},
                 QStringLiteral("New configuration name"));
    // Lifts QLineEdit's default limit of 32767 characters, so that any length reaches refuseName
    // whole.
    m_newNameEntry->setMaxLength(std::numeric_limits<int>::max());
    setUpControl(m_saveButton, "SaveNew", kControlPoints, {20, 135, 84, 26},
                 QStringLiteral("Save"));
    setUpControl(m_cancelButton, "CancelButton", kControlPoints, {119, 136, 84, 26},
                 QStringLiteral("Cancel"));

    // Ties each caption to the control it names.
    m_existingCaption->setBuddy(m_configurationList);
    m_newNameCaption->setBuddy(m_newNameEntry);
    // Return saves under the typed name.
    m_saveButton->setDefault(true);

    // Tab order: list, name box, Save, Cancel.
    setTabOrder(m_configurationList, m_newNameEntry);
    setTabOrder(m_newNameEntry, m_saveButton);
    setTabOrder(m_saveButton, m_cancelButton);
    m_configurationList->setFocus();

    // activated fires only on a choice by the user, even when the same entry is chosen again.
    // Because of that, the setCurrentIndex(0) in resetEntries does not run this slot again.
    connect(m_configurationList, &QComboBox::activated, this, &SaveFile::onExistingChosen);
    connect(m_saveButton, &QPushButton::clicked, this, &SaveFile::saveUnderNewName);
    // SmallWindow sets WA_DeleteOnClose, so Cancel destroys the window.
    connect(m_cancelButton, &QPushButton::clicked, this, &SaveFile::close);

    refillList();
}

void SaveFile::refillList()
{
    // The list is rebuilt with kSelectEntry among its entries; resetEntries relies on it sitting
    // at index 0.
    fillChooserList(this, m_configurationList, m_unlistedNote, {kSelectEntry});
    m_newNameEntry->clear();
}

void SaveFile::onExistingChosen()
{
    const QString name = m_configurationList->currentText();
    const QString path = configurationPath(name);
    // Only an existing file is offered for overwriting. Choosing the placeholder, or a name whose
    // file has gone since listing, saves nothing.
    if (name != kSelectEntry && QFileInfo::exists(path)) {
        // Yes saves and hides the window. No leaves it open for another choice. Any other answer,
        // such as Cancel or closing the box, hides it without saving.
        switch (askToOverwrite(this, name)) {
        case QMessageBox::Yes:
            save(path);
            hide();
            break;
        case QMessageBox::No:
            break;
        default:
            hide();
            break;
        }
    }
    // This runs on every path, so the list shows the placeholder again.
    resetEntries();
}

void SaveFile::saveUnderNewName()
{
    const QString name = m_newNameEntry->text();
    if (name.isEmpty()) {
        showNameMissing(this);
        return;
    }
    // refuseName has already shown its reason; the window stays open so the name can be corrected.
    if (refuseName(this, name))
        return;
    const QString path = configurationPath(name);
    // A new name is saved at once, and an existing one only on Yes. On No or Cancel nothing is
    // written, but the window still closes below.
    if (!QFileInfo::exists(path) || askToOverwrite(this, name) == QMessageBox::Yes)
        save(path);
    resetEntries();
    // Closing also sends noLongerShown through hideEvent before the window is deleted.
    close();
}

void SaveFile::save(const QString &path)
{
    // A failed save leaves m_savedWhileShown as it was and emits nothing.
    if (!m_main.saveConfiguration(path))
        return;
    m_savedWhileShown = true;
    emit saved();
}

void SaveFile::resetEntries()
{
    m_configurationList->setCurrentIndex(0);
    m_newNameEntry->clear();
}

void SaveFile::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, for example when the window is restored. Only
    // a show by the program starts a new showing with the flag cleared.
    if (!event->spontaneous())
        m_savedWhileShown = false;
    SmallWindow::showEvent(event);
}

void SaveFile::hideEvent(QHideEvent *event)
{
    // noLongerShown tells whether at least one save succeeded since the last show by the program.
    // Spontaneous hides, such as minimising, do not emit it.
    SmallWindow::hideEvent(event);
    if (!event->spontaneous())
        emit noLongerShown(m_savedWhileShown);
}

} // namespace qx40
