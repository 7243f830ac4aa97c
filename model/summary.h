#pragma once

#include "model/actiontable.h"

#include <QByteArray>
#include <QString>

namespace qx40 {

// The whole configuration as text: the startup condition, then each item's name and display
// text. Lines end with CR LF; the text is Latin-1, one byte per character.
QByteArray composeSummary(const ActionTable &table, const QString &startupConditionText);

} // namespace qx40
