#!/usr/bin/env bash
# The game under X on empty data and documents folders: it starts, runs its loop, saves a screenshot
# on Print Screen, and ends with status 0 through its close button, Alt+F4 and SIGTERM.
set -euo pipefail
game=$1
xclose=$2
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME="$work/data" DIALGRAD_DOCUMENTS="$work/docs" DIALGRAD_MSGBOX_ANSWER=no

fail() { echo "FAIL: $*" >&2; exit 1; }

start_game() {
  "$game" &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Dialgrad Veve$' | head -n 1) ||
    fail "no game window appeared"
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the game ended by itself"
}

expect_exit_zero() {
  local how=$1 status=0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "$how did not end the game"; }
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$how: exit status $status"
  echo "ok: $how ends the game with status 0"
}

# Close button, after a Print Screen.
start_game
xdotool windowfocus --sync "$wid"
xdotool key Print
shots="$work/docs/Dialgrad Veve/Снимки экрана"
for _ in $(seq 50); do compgen -G "$shots/Снимок *.bmp" >/dev/null && break; sleep 0.1; done
shot=$(compgen -G "$shots/Снимок *.bmp" | head -n 1) || fail "no screenshot in $shots"
[ "$(head -c 2 "$shot")" = "BM" ] || fail "the screenshot is not a BMP"
read -r width height < <(od -An -t u4 -j 18 -N 8 "$shot")
[ "$width" -ge 640 ] && [ "$height" -ge 480 ] || fail "the screenshot is ${width} x ${height}"
[ "$(stat -c %s "$shot")" -eq $((54 + (width * 3 + 3) / 4 * 4 * height)) ] || fail "the screenshot's size is wrong"
echo "ok: Print Screen saved $(basename "$shot") (${width} x ${height})"
"$xclose" "$wid"
expect_exit_zero "the close button"

start_game
xdotool windowfocus --sync "$wid"
xdotool key alt+F4
expect_exit_zero "Alt+F4"

start_game
kill -TERM "$pid"
expect_exit_zero "SIGTERM"

[ -s "$work/data/DialgradRuvi/settings.ini" ] || fail "settings.ini was not written"
[ "$(stat -c %a "$work/data/DialgradRuvi")" = 700 ] || fail "the data folder is not private"
echo "ok: settings.ini written"
