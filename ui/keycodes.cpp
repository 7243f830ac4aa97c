// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/keycodes.h"

#include "model/editing.h"

#include <QHash>
#include <QKeyEvent>

namespace qx40 {

namespace {
constexpr int kOtherKey = 255;
constexpr int kVkCancel = 3;
} // namespace

int virtualKeyFor(const QKeyEvent &event)
{
    // Built once on the first call and shared by every later call; Return and keypad Enter both
    // give VkEnter, so either acts as the same key.
    static const QHash<int, int> codes{
        {Qt::Key_Cancel, kVkCancel},  {Qt::Key_Backspace, VkBackspace},
        {Qt::Key_Tab, VkTab},         {Qt::Key_Return, VkEnter},
        {Qt::Key_Enter, VkEnter},     {Qt::Key_Space, VkSpace},
        {Qt::Key_PageUp, VkPageUp},   {Qt::Key_PageDown, VkPageDown},
        {Qt::Key_End, VkEnd},         {Qt::Key_Home, VkHome},
        {Qt::Key_Left, VkLeft},       {Qt::Key_Up, VkUp},
        {Qt::Key_Right, VkRight},     {Qt::Key_Down, VkDown},
        {Qt::Key_Select, VkSelect},   {Qt::Key_Printer, VkPrint},
        {Qt::Key_Execute, VkExecute}, {Qt::Key_Print, VkPrintScreen},
        {Qt::Key_Insert, VkInsert},   {Qt::Key_Delete, VkDelete},
        {Qt::Key_Help, VkHelp},
    };
    const int key = event.key();
    if (const auto found = codes.constFind(key); found != codes.constEnd())
        return found.value();
    // Qt reports a letter as Key_A to Key_Z whatever the shift state, so both 'a' and 'A' give 65.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key; // Qt numbers these by their ASCII codes, as the rule does
    // Punctuation, function keys and any other key not matched above give 255.
    return kOtherKey;
}

} // namespace qx40
