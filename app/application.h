#pragma once

#include <QString>

namespace qx40 {

// Why the program cannot open a window here, or an empty text. Checked before the toolkit
// starts: finding no display, the toolkit ends the process with an abort.
QString missingDisplayReason();

// Names the program, its maker and its version to the desktop, and gives every window the
// program's icon.
void setUpApplication();

} // namespace qx40
