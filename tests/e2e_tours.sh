#!/usr/bin/env bash
# The scripted runs under X: the airport tour ("/demo") plays to its end and leaves its log, report
# and pictures; the audit run ("/audit") writes audit.txt with a clean path check.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" DIALGRAD_DOCUMENTS="$work/docs" DIALGRAD_MSGBOX_ANSWER=no
data="$work/data/DialgradRuvi"
fail() { echo "FAIL: $*" >&2; exit 1; }

timeout 120 "$game" /demo || fail "the tour ended with status $?"
for f in demo.log gfx.txt shot01_title.bmp shot02_lobby.bmp shot03_bubbles.bmp shot04_chatbox.bmp shot05_sent.bmp \
         shot05b_wing.bmp shot06_outside.bmp shot07_snow.bmp shot08_apron.bmp shot09_ads.bmp; do
  [ -s "$data/$f" ] || fail "the tour left no $f"
done
grep -q '^@shot09_ads.bmp: ' "$data/demo.log" || fail "demo.log lacks the last step"
echo "ok: /demo"
cat "$data/demo.log"

timeout 60 "$game" /audit || fail "the audit ended with status $?"
grep -q '^PATHS checked 2 loops x 2000 samples + passenger routes vs [0-9]* boxes, 0 overlaps$' "$data/audit.txt" ||
  fail "the path check is not clean: $(grep '^PATHS' "$data/audit.txt")"
[ "$(grep -c '^1 ' "$data/audit.txt")" -gt 100 ] || fail "audit.txt lacks the airport's geometry"
echo "ok: /audit"
