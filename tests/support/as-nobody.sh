#!/bin/sh
# Runs a test program as the unprivileged user nobody. Tests of what a process may not write
# skip themselves under root, whom permissions do not bind; run this way they are tested too.
# Exit 77 (skipped) when there is nothing to add: not root, or nobody cannot reach the program.
[ "$(id -u)" = 0 ] || { echo "not root: the suite ran these tests as they are"; exit 77; }
as_nobody="setpriv --reuid=nobody --regid=nogroup --clear-groups"
$as_nobody test -x "$1" || { echo "nobody cannot run $1"; exit 77; }
TMPDIR=/tmp exec $as_nobody "$@"
