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

const QString kSelectEntry = QStringLiteral("** Select Config File **");
const QSize kClientSize(228, 169);

} // namespace

SaveFile::SaveFile(MainWindowApi &main)
    : SmallWindow(main), Label1(new QLabel(QStringLiteral("Save As -  Existing Config"), this)),
      PatternSelector(new QComboBox(this)), Label2(new QLabel(QStringLiteral("or"), this)),
      Label3(new QLabel(QStringLiteral("Save As - New Config"), this)),
      ModelToSave(new QLineEdit(this)), SaveNew(new QPushButton(QStringLiteral("Save"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      UnlistedNote(new ChooserNote(this, PatternSelector, kClientSize))
{
    setObjectName(QStringLiteral("SaveFile"));
    setUpFixedWindow(this, QStringLiteral("Save File"), kClientSize);

    setUpControl(Label1, "Label1", kLabelPoints, {7, 20, 178, 16});
    setUpControl(PatternSelector, "PatternSelector", kControlPoints, {7, 37, 211, 21},
                 QStringLiteral("Existing configuration"));
    setUpControl(Label2, "Label2", kLabelPoints, {94, 64, 19, 18});
    setUpControl(Label3, "Label3", kLabelPoints, {7, 87, 150, 16});
    setUpControl(ModelToSave, "ModelToSave", kControlPoints, {7, 110, 211, 20},
                 QStringLiteral("New configuration name"));
    ModelToSave->setMaxLength(std::numeric_limits<int>::max());
    setUpControl(SaveNew, "SaveNew", kControlPoints, {20, 135, 84, 26}, QStringLiteral("Save"));
    setUpControl(CancelButton, "CancelButton", kControlPoints, {119, 136, 84, 26},
                 QStringLiteral("Cancel"));

    Label1->setBuddy(PatternSelector);
    Label3->setBuddy(ModelToSave);
    // Return saves under the typed name.
    SaveNew->setDefault(true);

    setTabOrder(PatternSelector, ModelToSave);
    setTabOrder(ModelToSave, SaveNew);
    setTabOrder(SaveNew, CancelButton);
    PatternSelector->setFocus();

    connect(PatternSelector, &QComboBox::activated, this, &SaveFile::PatternSelector_Click);
    connect(SaveNew, &QPushButton::clicked, this, &SaveFile::SaveNew_Click);
    connect(CancelButton, &QPushButton::clicked, this, &SaveFile::CancelButton_Click);

    Form_Load();
}

void SaveFile::Form_Load()
{
    getFileList();
}

void SaveFile::getFileList()
{
    fillChooserList(this, PatternSelector, UnlistedNote, {kSelectEntry});
    ModelToSave->clear();
}

void SaveFile::PatternSelector_Click()
{
    const QString name = PatternSelector->currentText();
    const QString path = configurationPath(name);
    if (name != kSelectEntry && QFileInfo::exists(path)) {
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
    resetEntries();
}

void SaveFile::SaveNew_Click()
{
    const QString name = ModelToSave->text();
    if (name.isEmpty()) {
        showNameMissing(this);
        return;
    }
    if (refuseName(this, name))
        return;
    const QString path = configurationPath(name);
    if (!QFileInfo::exists(path) || askToOverwrite(this, name) == QMessageBox::Yes)
        save(path);
    resetEntries();
    close();
}

void SaveFile::CancelButton_Click()
{
    close();
}

void SaveFile::save(const QString &path)
{
    if (!m_main.save_file(path))
        return;
    m_savedWhileShown = true;
    emit saved();
}

void SaveFile::resetEntries()
{
    PatternSelector->setCurrentIndex(0);
    ModelToSave->clear();
}

void SaveFile::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        m_savedWhileShown = false;
    SmallWindow::showEvent(event);
}

void SaveFile::hideEvent(QHideEvent *event)
{
    SmallWindow::hideEvent(event);
    if (!event->spontaneous())
        emit noLongerShown(m_savedWhileShown);
}

} // namespace qx40
