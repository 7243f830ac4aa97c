# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by every command the host runs in the guest (RUN, CLI, FIX, UDEV and BUILD are set).
# The agent runs in a chroot (PID 1 is the initramfs' init): udevadm would refuse to work.
export SYSTEMD_IGNORE_CHROOT=1
now() { date +%s.%N; }
# The ttyUSB device of the adapter whose USB serial number is $1, empty when there is none.
tty_of() {
  for d in /sys/bus/usb-serial/devices/ttyUSB*; do
    [ -e "$d" ] || continue
    [ "$(cat "$(readlink -f "$d")/../../serial" 2>/dev/null)" = "$1" ] && { echo "/dev/${d##*/}"; return 0; }
  done
  return 1
}
# Waits up to $2 seconds (default 30) for the adapter with serial $1 and its device node.
wait_tty() {
  i=0
  while [ $i -lt $(( ${2:-30} * 10 )) ]; do
    t=$(tty_of "$1") && [ -c "$t" ] && { echo "$t"; return 0; }
    sleep 0.1; i=$((i+1))
  done
  return 1
}
# Waits up to $2 seconds for the adapter with serial $1 to be gone.
wait_gone() {
  i=0
  while [ $i -lt $(( ${2:-30} * 10 )) ]; do
    tty_of "$1" >/dev/null || return 0
    sleep 0.1; i=$((i+1))
  done
  return 1
}
# Records each change of a latency_timer file ("TIME VALUE" lines) until killed or $3 seconds;
# run it in the background (it replaces the subshell, so that its pid is the sampler's).
sample_latency() {
  exec python3 -c '
import sys, time
path, out, secs = sys.argv[1], open(sys.argv[2], "w"), float(sys.argv[3])
end, last = time.monotonic() + secs, None
while time.monotonic() < end:
    try:
        v = open(path).read().strip()
    except OSError:
        v = "gone"
    if v != last:
        out.write("%.3f %s\n" % (time.time(), v)); out.flush(); last = v
    time.sleep(0.005)
' "$1" "$2" "$3"
}
# Starts a program in the background with SIGINT and SIGQUIT at their defaults (a
# non-interactive shell would ignore them); its pid goes to $1.
start_bg() {
  pidfile=$1; shift
  env --default-signal=INT,QUIT "$@" &
  echo $! > "$pidfile"
}
# Runs a program in the background with SIGINT and SIGQUIT at their defaults (a
# non-interactive shell would ignore them): its pid in RUN/NAME.pid, its outputs in NAME.out and
# NAME.err, its status in NAME.status once it ends, whichever command of the agent's runs then.
run_bg() {
  name=$1; shift
  rm -f "$RUN/$name.pid" "$RUN/$name.status"
  ( sh -c 'echo $$ > "$0.pid"; exec env --default-signal=INT,QUIT "$@"' "$RUN/$name" "$@" \
      > "$RUN/$name.out" 2> "$RUN/$name.err"
    echo $? > "$RUN/$name.status" ) &
  while [ ! -s "$RUN/$name.pid" ]; do sleep 0.05; done
}
# Waits up to $2 seconds (default 60) for the program run_bg started as $1 to end; prints its
# status.
wait_status() {
  i=0
  while [ ! -s "$RUN/$1.status" ] && [ $i -lt $(( ${2:-60} * 10 )) ]; do sleep 0.1; i=$((i+1)); done
  cat "$RUN/$1.status" 2>/dev/null || { echo "$1 did not end"; return 1; }
}
# Waits up to $3 seconds (default 60) for the file $1 to hold a line matching $2.
wait_line() {
  i=0
  while [ $i -lt $(( ${3:-60} * 10 )) ]; do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1; i=$((i+1))
  done
  return 1
}
# The fields $2... of the entry for device $1 in `ports --json` on standard input, each
# followed by a blank ("null" for none).
port_fields() {
  python3 -c '
import json, sys
for line in sys.stdin:
    port = json.loads(line)
    if port["device"] == sys.argv[1]:
        print("".join("%s " % ("null" if port.get(f) is None else port[f]) for f in sys.argv[2:]))
' "$@"
}
# Starts Debian's udevd from the cache's unpacked package with the rules that name serial
# devices and give them to dialout, and has it handle the devices there are.
start_udev() {
  mkdir -p /run/udev/rules.d
  cp "$UDEV/lib/udev/rules.d/50-udev-default.rules" "$UDEV/lib/udev/rules.d/60-serial.rules" \
     /run/udev/rules.d/
  # udevadm is udevd by that name; the package's link to it points into the guest's own root.
  mkdir -p /run/udev-bin
  ln -sf "$UDEV/bin/udevadm" /run/udev-bin/systemd-udevd
  LD_LIBRARY_PATH=$UDEV/usr/lib/x86_64-linux-gnu/systemd /run/udev-bin/systemd-udevd --daemon ||
    return 1
  # The adapters plugged before it: every other device would keep a slow guest busy.
  udevadm trigger --action=add --subsystem-match=tty --sysname-match='ttyUSB*'
  udevadm settle -t 60 || udevadm settle -t 60
}
# Debian's udevadm from the cache, with the systemd library it was built with.
udevadm() {
  LD_LIBRARY_PATH=$UDEV/usr/lib/x86_64-linux-gnu/systemd "$UDEV/bin/udevadm" "$@"
}
