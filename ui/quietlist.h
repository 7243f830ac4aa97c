#pragma once

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace qx40 {

// Selects an entry without running the list's handler; the caller runs it, so that it runs
// even when the selection stays the same.
inline void selectQuietly(QComboBox *list, int index)
{
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index);
}

inline void fillQuietly(QComboBox *list, const QStringList &entries)
{
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(0);
}

} // namespace qx40
