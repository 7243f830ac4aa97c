# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the Windows scripts: where Qt for Windows and the tests' Wine are kept and where
# the build goes.
qt_version=6.4.2
cache=${XDG_CACHE_HOME:-$HOME/.cache}/qx40
windows_qt=${QX40_WINDOWS_QT:-$cache/qt-$qt_version-mingw64}
windows_build=${QX40_WINDOWS_BUILD:-$root/build-windows}
# Debian's Wine 8.0 with the serial patch of scripts/windows/build-wine-serial, so that the
# Windows programs reach the simulator's pseudo-terminal; its wineserver is the system's.
wine_tree=${QX40_WINDOWS_WINE:-$cache/wine-8.0-serial}
wine=${WINE:-$wine_tree/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver64}
need_wine() {
    [ -x "$wine" ] || { echo "No Wine at $wine: run scripts/windows-toolchain" >&2; exit 1; }
}
