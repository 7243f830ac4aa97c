// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Names of the box and of the file version; texts shown to the user are built from these.
namespace qx40 {

inline constexpr char ModelName[] = "QX-40";
inline constexpr char SoftwareVersion[] = "1.2";
inline constexpr char FileExtension[] = "qxc";

// Caption of the main window while no configuration file is current.
inline constexpr char NoFileCaption[] = "QX-40P";

} // namespace qx40
