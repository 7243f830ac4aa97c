#!/bin/bash

# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# build-initrd.sh CACHE: Debian's kernel and the modules of modules.order, taken from the
# linux-image .deb (apt-get download + dpkg-deb -x, nothing installed), and busybox-static,
# into CACHE/vmlinuz and CACHE/initrd.gz (whose /init is guest-init.sh).
set -euo pipefail
cache=$1; here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$cache"; cd "$cache"
if [ ! -f vmlinuz ] || [ ! -d kmods ] || ! cmp -s "$here/modules.order" kmods/modules.order; then
  pkg=$(apt-cache depends linux-image-amd64 | sed -n 's/.*Depends: \(linux-image-[0-9].*\)/\1/p' | head -n1)
  [ -n "$pkg" ] || { echo "no linux-image package found" >&2; exit 1; }
  rm -rf linux-image-*.deb kpkg kmods; mkdir kpkg kmods
  apt-get download "$pkg" >/dev/null 2>&1 || apt-get download "$pkg"
  dpkg-deb -x linux-image-*.deb kpkg
  cp kpkg/boot/vmlinuz-* vmlinuz
  echo "${pkg#linux-image-} ($(dpkg-deb -f linux-image-*.deb Version))" > kernel-version
  for m in $(cat "$here/modules.order"); do
    f=$(find kpkg/lib/modules -name "$m.ko" -o -name "$m.ko.xz" | head -n1)
    [ -n "$f" ] || { echo "module $m is not in $pkg" >&2; exit 1; }
    case $f in *.xz) xz -dc "$f" > "kmods/$m.ko";; *) cp "$f" "kmods/$m.ko";; esac
  done
  cp "$here/modules.order" kmods/modules.order
  rm -rf kpkg linux-image-*.deb
fi
case $(ldd /bin/busybox 2>&1 || true) in *"not a dynamic"*) ;; *) echo "/bin/busybox is not static: install busybox-static" >&2; exit 1;; esac
rm -rf initramfs; mkdir -p initramfs/bin initramfs/lib/modules
cp /bin/busybox initramfs/bin/busybox
cp kmods/*.ko initramfs/lib/modules/
cp "$here/modules.order" initramfs/modules.order
cp "$here/guest-init.sh" initramfs/init; chmod 755 initramfs/init
(cd initramfs && find . | busybox cpio -o -H newc 2>/dev/null) | gzip -1 > initrd.gz
rm -rf initramfs
echo "$cache/initrd.gz $(stat -c %s initrd.gz) bytes"
