#!/bin/sh
# Checks that the hardened build's program and libraries carry their hardening: relocations bound at start and
# read-only after (BIND_NOW, GNU_RELRO), and in the program the stack canary's check and the checked copies.
# Usage: check-hardening.sh ON|OFF program library...; exits 77 (skipped) for a build that is not hardened.
hardened=$1; shift
[ "$hardened" = ON ] || { echo "not a hardened build"; exit 77; }
program=$1
failed=0
for file; do
    readelf -d "$file" | grep -q BIND_NOW || { echo "$file: no BIND_NOW"; failed=1; }
    readelf -lW "$file" | grep -q GNU_RELRO || { echo "$file: no GNU_RELRO"; failed=1; }
done
symbols=$(nm -D --undefined-only "$program" | awk '{print $2}')
echo "$symbols" | grep -q '^__stack_chk_fail@' || { echo "$program: no stack protector"; failed=1; }
echo "$symbols" | grep -Eq '^__[a-z0-9_]+_chk@' || { echo "$program: no checked copies"; failed=1; }
exit $failed
