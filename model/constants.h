// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Names of the box, of the program's version and of the file layout's; texts shown to the user
// are built from these.
namespace qx40 {

inline constexpr char ModelName[] = "QX-40";
// The program's version comes from the build (the project's version, which the Debian
// changelog must match); a release that leaves the files as they are changes only this one.
inline constexpr char SoftwareVersion[] = QX40_VERSION;
// Written into every configuration file: the layout the reader tells older files from.
inline constexpr char FileLayoutVersion[] = "1.2";
inline constexpr char FileExtension[] = "qxc";

// Caption of the main window while no configuration file is current.
inline constexpr char NoFileCaption[] = "QX-40P";

} // namespace qx40
