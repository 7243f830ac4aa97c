#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# scripts/start run as root must stop before it builds or starts anything.
set -u
root=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
cat >"$fake/id" <<'SH'
#!/bin/sh
[ "${1:-}" = "-u" ] && echo 0 || echo "uid=0(root) gid=0(root)"
SH
# Stand-ins that note any attempt to install or build.
for tool in cmake apt-get sudo; do
    printf '#!/bin/sh\necho "%s called" >>"%s/calls"\nexit 1\n' "$tool" "$fake" >"$fake/$tool"
done
printf '#!/bin/sh\necho "install ok installed"\n' >"$fake/dpkg-query"
chmod +x "$fake"/*

output=$(PATH="$fake:$PATH" "$root/scripts/start" 2>&1)
status=$?
fail() { echo "FAIL: $*"; echo "output: $output"; exit 1; }
[ "$status" -ne 0 ] || fail "exit status 0"
grep -q "must not run as root" <<<"$output" || fail "no message"
[ ! -e "$fake/calls" ] || fail "it went on: $(cat "$fake/calls")"
echo "PASS: scripts/start refuses root"
