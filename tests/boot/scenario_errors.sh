#!/usr/bin/env bash
# The scenario runner's own failures: syntax errors are all reported before
# the first frame (exit 2); a failing line prints FILE:LINE and leaves a
# picture of the screen (exit 1).
#   scenario_errors.sh DAIFUGO DIR
set -uo pipefail
daifugo=$1
dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "scenario_errors: $*" >&2; exit 1; }

"$daifugo" --headless --script "$dir/syntax.scn" --data-dir "$work/data" 2>"$work/syntax.err"
status=$?
[ "$status" -eq 2 ] || fail "syntax errors gave exit $status, not 2"
for line in 3 4 5 6 7 8 9; do
  grep -q "syntax.scn:$line: " "$work/syntax.err" || fail "line $line not reported: $(cat "$work/syntax.err")"
done
grep -q "syntax.scn:7: expect url: not a regular expression" "$work/syntax.err" || fail "a bad url pattern: $(cat "$work/syntax.err")"
[ ! -e "$work/artifacts" ] || fail "a scenario with syntax errors ran"

"$daifugo" --headless --script "$dir/fails.scn" --data-dir "$work/data" --artifacts "$work/artifacts" \
  2>"$work/fails.err"
status=$?
[ "$status" -eq 1 ] || fail "a failing line gave exit $status, not 1"
grep -q "fails.scn:4: wait node Canvas/Nowhere" "$work/fails.err" || fail "no FILE:LINE: $(cat "$work/fails.err")"
[ -s "$work/artifacts/fails/failure.png" ] || fail "no failure.png"
echo ok
