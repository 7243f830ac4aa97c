# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the Windows scripts: where Qt for Windows is kept and where the build goes.
qt_version=6.4.2
windows_qt=${QX40_WINDOWS_QT:-${XDG_CACHE_HOME:-$HOME/.cache}/qx40/qt-$qt_version-mingw64}
windows_build=${QX40_WINDOWS_BUILD:-$root/build-windows}
# Debian's wine64 package alone puts no wine command on the PATH.
wine=${WINE:-/usr/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver64}
