# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian packages: one per install component, named as its program.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${QX40_INSTALLED_PROGRAMS})
set(CPACK_PACKAGE_NAME qx40)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${QX40_SITE})
set(CPACK_PACKAGE_CONTACT "QX-40 Utility Team <team@qx40utility.org>")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE qx40)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The libraries each program links, with the versions their symbols need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The control files with the modes Debian's own tools give them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
foreach(program ${QX40_INSTALLED_PROGRAMS})
    string(TOUPPER ${program} component)
    file(READ ${CMAKE_CURRENT_LIST_DIR}/${program}.description description)
    set(CPACK_DEBIAN_${component}_PACKAGE_NAME ${program})
    set(CPACK_DEBIAN_${component}_DESCRIPTION "${description}")
endforeach()
# Beyond its libraries the windowed program needs the face its windows were laid out for: the
# Tahoma of Wine's fonts stands in for MS Sans Serif.
set(CPACK_DEBIAN_QX40_PACKAGE_DEPENDS fonts-wine)
set(CPACK_DEBIAN_QX40_PACKAGE_SUGGESTS "qx40-cli, qx40-simulator")
include(CPack)
