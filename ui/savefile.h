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
    void getFileList();

    QLabel *Label1;
    QComboBox *PatternSelector;
    QLabel *Label2;
    QLabel *Label3;
    QLineEdit *ModelToSave;
    QPushButton *SaveNew;
    QPushButton *CancelButton;
    // Below the layout's controls, shown only when the list leaves files out.
    ChooserNote *UnlistedNote;

signals:
    // save_file wrote the configuration.
    void saved();
    // Hidden or closed; whether the configuration was saved while it was shown.
    void noLongerShown(bool saved);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Form_Load();
    void PatternSelector_Click();
    void SaveNew_Click();
    void CancelButton_Click();

    void save(const QString &path);
    void resetEntries();

    bool m_savedWhileShown = false;
};

} // namespace qx40
