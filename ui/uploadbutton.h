// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QPushButton;

namespace qx40 {

// The Upload button's colour and what it means: the face the style gives at rest, green while
// an upload is under way, red once it has failed.
enum class UploadButtonState { Idle, Uploading, Failed };

void showUploadButtonState(QPushButton *button, UploadButtonState state);

} // namespace qx40
