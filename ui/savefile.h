// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/smallwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qx40 {

class ChooserNote;

// The save chooser: saves under a listed configuration name, after asking, or a typed new one.
class SaveFile : public SmallWindow
{
    Q_OBJECT

public:
    explicit SaveFile(MainWindowApi &main);

    // Refills the list from the library folder and empties the name box.
    void refillList();

signals:
    // saveConfiguration wrote the configuration.
    void saved();
    // Hidden or closed; whether the configuration was saved while it was shown.
    void noLongerShown(bool saved);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onExistingChosen();
    void saveUnderNewName();

    void save(const QString &path);
    void resetEntries();

    QLabel *m_existingCaption;
    QComboBox *m_configurationList;
    QLabel *m_orCaption;
    QLabel *m_newNameCaption;
    QLineEdit *m_newNameEntry;
    QPushButton *m_saveButton;
    QPushButton *m_cancelButton;
    // Below the layout's controls, shown only when the list leaves files out.
    ChooserNote *m_unlistedNote;
    bool m_savedWhileShown = false;
};

} // namespace qx40
