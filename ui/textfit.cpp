// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/textfit.h"

#include "ui/layout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QToolButton>

namespace qx40 {

namespace {

// Falls back to the class name for controls with no object name.
QString nameOf(const QWidget *control)
{
    return control->objectName().isEmpty() ? QLatin1String(control->metaObject()->className())
                                           : control->objectName();
}

void measureLabel(const QLabel *label, QList<TextFit> &fits)
{
    // A label with no text gives no entry.
    if (label->text().isEmpty())
        return;
    // Measured against the label's place in the layout, not its current geometry.
    const QRect place = layoutRect(label);
    // A wrapping label is judged by height: the height its text needs at the layout width, against
    // the layout height.
    if (label->wordWrap()) {
        fits.append({nameOf(label), label->text(), label->heightForWidth(place.width()),
                     place.height(), true});
        return;
    }
    // The label's own measure, margins and frame included, as it lays its text out.
    QLabel probe(label->text());
    probe.setFont(label->font());
    probe.setMargin(label->margin());
    probe.setIndent(label->indent());
    probe.setFrameStyle(label->frameStyle());
    probe.setContentsMargins(label->contentsMargins());
    fits.append({nameOf(label), label->text(), probe.sizeHint().width(), place.width()});
}

void measureButton(const QAbstractButton *button, QList<TextFit> &fits)
{
    // Tool buttons and buttons with no text are skipped.
    if (button->text().isEmpty() || qobject_cast<const QToolButton *>(button))
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    // The option rectangle is set at the origin with the layout size, so the contents room comes
    // from the layout place.
    option.rect = QRect(QPoint(), layoutRect(button).size());
    option.text = button->text();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    fits.append({nameOf(button), button->text(),
                 button->fontMetrics().horizontalAdvance(button->text()), room.width()});
}

void measureList(const QComboBox *list, QList<TextFit> &fits)
{
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.rect = QRect(QPoint(), layoutRect(list).size());
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    // The style draws the entry one pixel in from each side of the field.
    const int room = field.width() - 2;
    // Every entry, the placeholder included, gives its own fit. An empty list gives none.
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->itemText(i);
        fits.append({nameOf(list), text, list->fontMetrics().horizontalAdvance(text), room});
    }
}

void measureLineEdit(const QLineEdit *edit, QList<TextFit> &fits)
{
    if (edit->text().isEmpty())
        return;
    // Text margins and contents margins both narrow the room.
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    // QLineEdit keeps a frame and a two-pixel horizontal margin around its text.
    const int frame =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    // Example: a box 211 pixels wide with no margins and a frame of 1 leaves 211 − 2 − 4 = 205.
    const int room = layoutRect(edit).width() - margins.left() - margins.right() - 2 * frame - 4;
    fits.append(
        {nameOf(edit), edit->text(), edit->fontMetrics().horizontalAdvance(edit->text()), room});
}

} // namespace

QList<TextFit> textFits(const QWidget *window)
{
    QList<TextFit> fits;
    // findChildren searches at every depth. Children that belong to another window, such as a
    // dialog parented here, are skipped.
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (control->window() != window)
            continue;
        // Each control is measured in at most one branch, the first type it matches.
        if (auto *label = qobject_cast<const QLabel *>(control))
            measureLabel(label, fits);
        else if (auto *button = qobject_cast<const QAbstractButton *>(control))
            measureButton(button, fits);
        else if (auto *list = qobject_cast<const QComboBox *>(control))
            measureList(list, fits);
        else if (auto *edit = qobject_cast<const QLineEdit *>(control))
            measureLineEdit(edit, fits);
    }
    return fits;
}

} // namespace qx40
