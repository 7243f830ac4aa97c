#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# reuse lint over the tree's own files, copied apart: without git (a minimal system, a copy of
# the tree) reuse would lint the builds too. The tree keeps .reuse/dep5, which Debian 12's reuse
# reads; a reuse that has replaced it with REUSE.toml converts it first in the copy.
set -euo pipefail
reuse=$1 root=$2
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
else
    # The ignore file's patterns: anchored ones from the top, others by name.
    prune=(-name .git)
    while read -r pattern; do
        case $pattern in '' | '#'*) continue ;; esac
        pattern=${pattern%/}
        if [ "${pattern#/}" != "$pattern" ]; then
            prune+=(-o -path "./${pattern#/}")
        else
            prune+=(-o -name "$pattern")
        fi
    done <.gitignore
    find . \( "${prune[@]}" \) -prune -o \( -type f -printf '%P\0' \)
fi | while IFS= read -r -d '' file; do
    [ -f "$file" ] && [ ! -L "$file" ] && printf '%s\0' "$file"
done | xargs -0 -r cp --parents -t "$copy"

if "$reuse" convert-dep5 --help >/dev/null 2>&1; then
    "$reuse" --root "$copy" convert-dep5
fi
# The copy has no version control by design; reuse's word of that is left out.
"$reuse" --root "$copy" lint 2>&1 | grep -v "could not find supported VCS"
