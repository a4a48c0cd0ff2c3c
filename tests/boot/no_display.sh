#!/bin/bash
# Without --headless the game refuses to start when no window can be shown
# (no display, or SDL left with a driver that draws into memory) instead of
# running on unseen; --headless still runs without a display.
# usage: no_display.sh DAIFUGO
set -u
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0

# refuses EXPECTED-TEXT ENV-ARGS...: a non-zero exit and the reason on stderr.
# --frames bounds the run, so a game that starts anyway ends and is caught.
refuses() {
  local want=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" \
    "$game" --data-dir "$dir" --frames 3 >"$dir/out" 2>"$dir/err"
  local rc=$?
  if [ $rc -eq 0 ] || ! grep -q "$want" "$dir/err"; then
    echo "FAIL ($*): exit $rc, stderr: $(cat "$dir/err")"
    fail=1
  fi
}

refuses 'neither DISPLAY nor WAYLAND_DISPLAY'
refuses 'cannot show a window' DISPLAY=
refuses 'video driver is "dummy"' SDL_VIDEODRIVER=dummy
refuses 'video driver is "offscreen"' DISPLAY=:0 SDL_VIDEODRIVER=offscreen

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  "$game" --data-dir "$dir" --headless --frames 3 >"$dir/out" 2>"$dir/err" || {
  echo "FAIL: --headless without a display: $(cat "$dir/err")"
  fail=1
}
exit $fail
