#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# scripts/install-deps run by a user on a system without sudo (a minimal Debian) must stop and
# say what to run as root, rather than fail on a missing command.
set -u
root=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
# Nothing but these on the path: a user, no package installed, no sudo.
for tool in bash grep; do
    ln -s "$(command -v "$tool")" "$fake/$tool"
done
printf '#!/bin/sh\n[ "${1:-}" = "-u" ] && echo 1000 || echo "uid=1000(user)"\n' >"$fake/id"
printf '#!/bin/sh\nexit 1\n' >"$fake/dpkg-query"
printf '#!/bin/sh\necho "apt-get called" >>"%s/calls"\nexit 1\n' "$fake" >"$fake/apt-get"
chmod +x "$fake/id" "$fake/dpkg-query" "$fake/apt-get"

output=$(PATH="$fake" "$root/scripts/install-deps" 2>&1)
status=$?
fail() { echo "FAIL: $*"; echo "output: $output"; exit 1; }
[ "$status" -ne 0 ] || fail "exit status 0"
grep -q "as root, run:" <<<"$output" || fail "no word of what to run as root"
grep -q "apt-get install --no-install-recommends cmake ninja-build .* reuse$" <<<"$output" ||
    fail "not the command with every package"
[ ! -e "$fake/calls" ] || fail "it tried to install: $(cat "$fake/calls")"
echo "PASS: scripts/install-deps says what to run as root"
