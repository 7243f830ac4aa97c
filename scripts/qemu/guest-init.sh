#!/bin/busybox sh

# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# /init of the guest's initramfs (busybox-static and a few of Debian's modules): loads the USB
# serial, virtio and 9p modules, mounts the host's root read-only at /newroot and the run folder
# writable at its own path inside it, then runs agent.sh there with the host's own programs.
/bin/busybox mkdir -p /proc /sys /dev /newroot
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
echo "QS: kernel up at $(cut -d' ' -f1 /proc/uptime) s"
for m in $(cat /modules.order); do insmod /lib/modules/$m.ko || echo "QS: insmod $m failed"; done
run=; for w in $(cat /proc/cmdline); do case $w in qs_run=*) run=${w#qs_run=};; esac; done
opts=trans=virtio,version=9p2000.L,msize=512000
mount -t 9p -o $opts,ro hostroot /newroot || echo "QS: the host root share did not mount"
mount -t 9p -o $opts,rw,cache=none runshare "/newroot$run" || echo "QS: the run share did not mount"
mount --move /dev /newroot/dev
mount -t proc proc /newroot/proc
mount -t sysfs sysfs /newroot/sys
mount -t tmpfs -o mode=755 tmpfs /newroot/run
mkdir -p /newroot/dev/pts /newroot/dev/shm
mount -t devpts devpts /newroot/dev/pts
mount -t tmpfs tmpfs /newroot/dev/shm
echo "QS: init done at $(cut -d' ' -f1 /proc/uptime) s"
chroot /newroot /bin/sh "$run/agent.sh" "$run"
echo "QS: agent ended ($?); powering off"
sync
poweroff -f
