// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every configuration the reader accepts must show in the editor, item by item, without a
// fault and without the showing changing any item: the editor's box holds exactly as many
// characters as the item's display length, and the byte count label shows its string length.
#include "config/configfile.h"
#include "ui/mainform.h"
#include "ui/messageboxes.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

namespace {

// Answers every box at once, so that no modal loop waits for a user.
class SilentMessageBoxes : public qx40::MessageBoxes
{
public:
    QMessageBox::StandardButton show(QWidget *, const Box &box) override
    {
        return box.buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Cancel;
    }
};

struct Editor
{
    SilentMessageBoxes boxes;
    QTemporaryDir dir;
    qx40::MainForm form;
    QComboBox *items = form.findChild<QComboBox *>(QStringLiteral("ButtonCombo"));
    QPlainTextEdit *box = form.findChild<QPlainTextEdit *>(QStringLiteral("SerOutText"));
    QLabel *length = form.findChild<QLabel *>(QStringLiteral("StringLengthLbl"));

    Editor()
    {
        qx40::MessageBoxes::install(&boxes);
        form.show();
    }
};

Editor *g_editor = nullptr;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

// The font library keeps what it allocates for its caches and frees none of it when the
// program ends; LeakSanitizer would stop every run on it. Read by LeakSanitizer itself.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    g_editor = new Editor;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qx40::ReadOutcome read = qx40::readConfiguration(input);
    if (read.status != qx40::ReadOutcome::Status::Ok)
        return 0;

    // Through the window's own load, as a user's pick in the open chooser does.
    const QString path = g_editor->dir.filePath(QStringLiteral("Input.qxc"));
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
          file.write(input) == input.size());
    file.close();
    g_editor->form.loadConfiguration(path);
    const qx40::Configuration &shown = g_editor->form.document().configuration();
    check(shown == read.configuration);

    for (int n = 1; n <= qx40::kItemCount; ++n) {
        g_editor->items->setCurrentIndex(n - 1);
        check(g_editor->form.currentItem() == n);
        const qx40::ActionItem &item = read.configuration.table.item(n);
        check(g_editor->box->document()->characterCount() - 1 == item.displayLength);
        check(g_editor->length->text() == QString::number(item.stringLength));
        check(shown == read.configuration);
    }
    return 0;
}
