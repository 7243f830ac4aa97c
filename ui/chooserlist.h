#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace qx40 {

// Empties list, adds the fixed entries and then the configurations of the library folder, and
// selects position 0. A folder that cannot be created or read is reported in an OK box and the
// fixed entries stay.
void fillChooserList(QWidget *window, QComboBox *list, const QStringList &fixedEntries);

} // namespace qx40
