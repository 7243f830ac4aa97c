#!/bin/sh

# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The guest's agent, run by guest-init.sh inside the host's tree. The host writes RUN/cmd/N.sh
# and sends "N SECONDS" on the virtio port named qs.ctl; the agent runs it (ended after SECONDS),
# output in RUN/cmd/N.out, and answers "N STATUS". "quit" ends it.
RUN=$1
mkdir -p /run/lock /run/home /run/tmp /run/user/0 && chmod 1777 /run/tmp /run/lock
export RUN HOME=/run/home TMPDIR=/run/tmp XDG_RUNTIME_DIR=/run/user/0 LANG=C.UTF-8 \
       PATH=/usr/sbin:/usr/bin:/sbin:/bin
cd /run/home
port=
for d in /sys/class/virtio-ports/*; do
  [ "$(cat "$d/name" 2>/dev/null)" = qs.ctl ] && port=/dev/${d##*/}
done
[ -n "$port" ] || { echo "QS: no control port"; exit 1; }
stty -F "$port" raw -echo 2>/dev/null
exec 3<>"$port"
up=$(cut -d' ' -f1 /proc/uptime)
echo "$up" > "$RUN/guest.ready"
echo "ready $up" >&3
echo "QS: agent ready at $up s"
while read -r n secs <&3; do
  case $n in quit) break;; ''|*[!0-9]*) continue;; esac
  timeout -k 5 "${secs:-120}" sh "$RUN/cmd/$n.sh" > "$RUN/cmd/$n.out" 2>&1 3>&-
  echo "$n $?" >&3
done
