#!/usr/bin/env bash
# Builds the project and runs the main job: the host program calling an exported function.
# Without arguments it runs a selection of emitents in which the operator ticks two rows and
# presses OK, and prints what the host got back; any arguments go to the host program as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
if (($# == 0)); then
  set -- --operator "tickrow 0; tickrow 1; ok" GetEmitList - 0
fi
exec build/bin/rodhost "$@"
