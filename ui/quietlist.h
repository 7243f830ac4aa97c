// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>
#include <QVariantList>

namespace qx40 {

// Selects an entry without running the list's handler; the caller runs it, so that it runs
// even when the selection stays the same.
inline void selectQuietly(QComboBox *list, int index)
{
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index);
}

// The same for the entry that holds value.
inline void selectValueQuietly(QComboBox *list, const QVariant &value)
{
    selectQuietly(list, list->findData(value));
}

// Each entry shows its text and holds the value at the same position, which is what the
// program reads back: the texts are only what the user sees.
inline void fillQuietly(QComboBox *list, const QStringList &texts, const QVariantList &values)
{
    Q_ASSERT(texts.size() == values.size());
    const QSignalBlocker blocker(list);
    list->clear();
    for (qsizetype i = 0; i < texts.size(); ++i)
        list->addItem(texts.at(i), values.at(i));
    list->setCurrentIndex(0);
}

// Values counting up from first, one for each entry.
inline QVariantList countingFrom(int first, qsizetype count)
{
    QVariantList values;
    for (qsizetype i = 0; i < count; ++i)
        values << QVariant(first + int(i));
    return values;
}

} // namespace qx40
