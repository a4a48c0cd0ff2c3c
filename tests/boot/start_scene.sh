#!/usr/bin/env bash
# What --start-scene and --scene refuse, before anything starts (exit 2):
#   start_scene.sh DAIFUGO default|staff
# The default build has no checker: --start-scene names the build option.
# A staff build names its four scenes for an unknown one. Either build
# refuses a checker scene as the first scene.
set -uo pipefail
daifugo=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "start_scene: $*" >&2; exit 1; }

# refused EXPECTED_TEXT ARGS...: exit 2 and the text on stderr.
refused() {
  local expected=$1
  shift
  "$daifugo" --headless --frames 1 --data-dir "$work/data" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" -eq 2 ] || fail "$* gave exit $status, not 2: $(cat "$work/err")"
  grep -qF -- "$expected" "$work/err" || fail "$*: no \"$expected\" in: $(cat "$work/err")"
}

if [ "$build" = default ]; then
  refused "daifugo: --start-scene needs a build with -DSTAFF_TOOLS=ON" --start-scene Checker_Out
  refused "daifugo: --start-scene needs a build with -DSTAFF_TOOLS=ON" --start-scene nowhere
else
  for name in nowhere menu checker_out ""; do
    refused "Checker_Out, Checker_In, Checker_voice, Checker_card" --start-scene "$name"
  done
fi
for scene in Checker_Out Checker_In Checker_voice Checker_card; do
  refused "--start-scene $scene" --scene "$scene"
done
echo ok
