# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Release builds on Linux carry the hardening Debian builds its own programs with
# (dpkg-buildflags with hardening=+all): checked string and memory functions, a strong stack
# protector, format strings checked, position-independent executables, relocations read-only
# and bound at start. Debug builds, the sanitizers' among them, stay as they are: fortified
# functions need optimisation and get in the sanitizers' way.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(release "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    # A program whose every checkable call has a buffer of unknown size, or one the compiler
    # proved large enough, keeps no checked call: lintian then thinks it unfortified, and the
    # package's override says it is not.
    add_compile_definitions("$<${release}:_FORTIFY_SOURCE=2>")
    add_compile_options("$<${release}:-fstack-protector-strong;-Wformat;-Werror=format-security>")
    # Qt asks for -fPIC on every object (it is built to reduce relocations), which serves a
    # position-independent executable as well; the link makes it one.
    add_link_options("$<${release}:LINKER:-z,relro;LINKER:-z,now>"
                     "$<$<AND:${release},$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>>:-pie>")
    unset(release)
endif()
