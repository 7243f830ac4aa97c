// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawntext.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolButton>
#include <cmath>
#include <functional>

namespace {

double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

const QPalette::ColorRole kTextRoles[] = {
    QPalette::WindowText,      QPalette::ButtonText, QPalette::Text,
    QPalette::HighlightedText, QPalette::BrightText, QPalette::PlaceholderText,
};

// The control's text as drawn, and a way to put back what a sample changed; an empty text
// when the control shows none.
struct ShownText
{
    QString text;
    std::function<void()> restore;
};

ShownText shownText(QWidget *control)
{
    const QString sample = QStringLiteral("Wg8 Sample");
    if (auto *label = qobject_cast<QLabel *>(control)) {
        if (label->palette().color(label->foregroundRole()).alpha() == 0)
            return {};
        if (!label->text().isEmpty())
            return {label->text(), {}};
        // A picture, not a caption.
        if (!label->pixmap().isNull())
            return {};
        label->setText(sample);
        return {sample, [label] { label->setText(QString()); }};
    }
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        if (!edit->text().isEmpty())
            return {edit->text(), {}};
        // What every entry takes, a byte in hexadecimal too.
        const QString typed = QStringLiteral("8F");
        edit->setText(typed);
        return {typed, [edit] { edit->clear(); }};
    }
    if (auto *button = qobject_cast<QToolButton *>(control);
        button && button->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {};
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return {button->text(), {}};
    if (auto *list = qobject_cast<QComboBox *>(control))
        return {list->currentText(), {}};
    if (auto *area = qobject_cast<QPlainTextEdit *>(control))
        return {area->toPlainText(), {}};
    if (auto *bar = qobject_cast<QMenuBar *>(control)) {
        QStringList titles;
        for (const QAction *action : bar->actions())
            titles << action->text();
        return {titles.join(QLatin1Char(' ')), {}};
    }
    return {};
}

// Where the control draws its text: a scroll area's scroll bars take its palette too, and
// Qt 6.8 shades their arrows by it, but they are no text.
QWidget *textPart(QWidget *control)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(control);
    return area ? area->viewport() : control;
}

QImage grabbed(QWidget *window, QWidget *control)
{
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    return window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
}

DrawnText measure(QWidget *window, QWidget *control)
{
    // A caret is no text, and it blinks: Qt 6.8 draws it in the second drawing and not in the
    // first, so it is drawn in neither.
    auto *area = qobject_cast<QPlainTextEdit *>(control);
    const int caretWidth = area ? area->cursorWidth() : 0;
    if (area)
        area->setCursorWidth(0);
    const QImage drawn = grabbed(window, textPart(control));
    const QPalette own = control->palette();
    QPalette blank = own;
    for (const QPalette::ColorRole role : kTextRoles)
        blank.setColor(role, Qt::transparent);
    control->setPalette(blank);
    const QImage behind = grabbed(window, textPart(control));
    control->setPalette(own);
    if (area)
        area->setCursorWidth(caretWidth);

    DrawnText text;
    text.control = control->objectName().isEmpty()
                       ? QString::fromLatin1(control->metaObject()->className())
                       : control->objectName();
    text.middle = behind.pixelColor(behind.width() / 2, behind.height() / 2);
    QList<QPoint> inked;
    double strongest = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) == behind.pixel(x, y))
                continue;
            inked << QPoint(x, y);
            const double contrast = contrastRatio(drawn.pixelColor(x, y), behind.pixelColor(x, y));
            if (contrast > strongest) {
                strongest = contrast;
                text.ink = drawn.pixelColor(x, y);
            }
        }
    }
    if (inked.isEmpty()) {
        text.ink = text.behind = text.middle;
        return text;
    }
    // The text's ink against everything that lies behind any part of it.
    text.contrast = 21.0;
    for (const QPoint &point : std::as_const(inked)) {
        const double contrast = contrastRatio(text.ink, behind.pixelColor(point));
        if (contrast < text.contrast) {
            text.contrast = contrast;
            text.behind = behind.pixelColor(point);
        }
    }
    return text;
}

} // namespace

double contrastRatio(const QColor &one, const QColor &other)
{
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return a > b ? a / b : b / a;
}

DrawnText drawnText(QWidget *window, QWidget *control)
{
    const ShownText shown = shownText(control);
    DrawnText text = measure(window, control);
    if (shown.restore)
        shown.restore();
    return text;
}

QList<DrawnText> drawnTexts(QWidget *window)
{
    QList<DrawnText> texts;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // Disabled controls are greyed out on purpose, as the guidelines allow.
        if (control->window() != window || !control->isVisibleTo(window) || !control->isEnabled())
            continue;
        const ShownText shown = shownText(control);
        if (shown.text.trimmed().isEmpty())
            continue;
        texts << measure(window, control);
        if (shown.restore)
            shown.restore();
    }
    return texts;
}
