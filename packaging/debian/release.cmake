# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The release as the changelog's latest entry gives it: QX40_RELEASE_EPOCH (the date as seconds
# since 1970, for pages dated by the release rather than by the build) and QX40_RELEASE_DATE
# (YYYY-MM-DD). A release whose version has no entry stops the configuration.
set(changelog ${CMAKE_CURRENT_LIST_DIR}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
find_program(QX40_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
foreach(field Version Timestamp)
    execute_process(COMMAND ${QX40_PARSECHANGELOG} -l ${changelog} -S ${field}
                    OUTPUT_VARIABLE release_${field} OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(NOT release_Version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The project's version is ${PROJECT_VERSION}, the latest entry of "
                        "${changelog} is ${release_Version}: add an entry for this release.")
endif()
set(QX40_RELEASE_EPOCH ${release_Timestamp})
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${QX40_RELEASE_EPOCH})
string(TIMESTAMP QX40_RELEASE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
unset(saved_epoch)
unset(changelog)
