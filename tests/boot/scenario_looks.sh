#!/usr/bin/env bash
# The walks' checks of what a player sees, on the dialog gallery: every
# check holds on a clean page (with a PASS line and a contact sheet), and
# each planted fault fails its line with the reason.
# The lines that read the server (typing over a field, requests by pattern
# and presence, an admin route) against its own reference server.
#   scenario_looks.sh DAIFUGO DIR REFSERVER RUN_SH ASSETS
set -uo pipefail
daifugo=$1
dir=$2/looks
refserver=$3
run_sh=$4
assets=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "scenario_looks: $*" >&2; exit 1; }

run() {
  "$daifugo" --headless --scene gallery-dialogs --script "$dir/$1.scn" --data-dir "$work/data" \
    --artifacts "$work/artifacts" >"$work/$1.out" 2>"$work/$1.err"
}

run holds || fail "the clean page failed: $(cat "$work/holds.err")"
grep -Eq '^PASS looks/holds [0-9.]+s$' "$work/holds.out" || fail "no PASS line: $(cat "$work/holds.out")"
[ -s "$work/artifacts/holds/contact_sheet.png" ] || fail "no contact sheet"
run indicator || fail "the indicator's mark: $(cat "$work/indicator.err")"

expect_failure() {
  local name=$1 words=$2
  run "$name"
  local status=$?
  [ "$status" -eq 1 ] || fail "$name gave exit $status, not 1"
  grep -q -- "$words" "$work/$name.err" || fail "$name: expected '$words' in: $(cat "$work/$name.err")"
  [ -s "$work/artifacts/$name/contact_sheet.png" ] || fail "$name: no contact sheet with its failure"
}
expect_failure covered "covered.scn:5: expect uncovered Canvas/Page/btnOKCancel: covered by Canvas/MenuPopup/dark"
expect_failure clipped "clipped.scn:3: expect inside Canvas/Page/btnOKCancel: .* reaches outside"
expect_failure blank "blank.scn:3: expect picture Canvas/Page/btnOK: a blank rectangle"
expect_failure usable "usable.scn:3: expect not-interactable Canvas/Page/btnOK: usable"

serve() {
  bash "$run_sh" "$refserver" "$daifugo" "$dir/$1.scn" "$work/artifacts" "$assets" \
    >"$work/$1.out" 2>"$work/$1.err"
}
serve server_holds || fail "the server walk failed: $(cat "$work/server_holds.err")"
grep -q '^PASS looks/server_holds' "$work/server_holds.out" || fail "no PASS line for the server walk"
serve server_request && fail "a request pattern that does not match held"
grep -q 'server_request.scn:16: expect request createUser: 0 matching of 1 sent (playerName="プレイヤー")' \
  "$work/server_request.err" || fail "server_request: $(cat "$work/server_request.err")"
serve server_get && fail "a wrong admin value held"
grep -q 'server_get.scn:16: server get requests?after=0: 0.command="createDeviceKey"' \
  "$work/server_get.err" || fail "server_get: $(cat "$work/server_get.err")"
echo ok
