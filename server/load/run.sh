#!/usr/bin/env bash
# Runs the standard load scenarios against a fresh server on a loopback port with a temporary
# database, and prints dialgrad-load's reports. Usage: server/load/run.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-20}
server=$build/server/dialgrad-server
load=$build/server/dialgrad-load
work=$(mktemp -d)
port=$((20000 + RANDOM % 20000))
"$server" --listen 127.0.0.1:$port --http-listen off --db "$work/load.db" --log-level warn \
  --pwhash-mem 8 --pwhash-ops 1 --reg-per-hour 0 2>"$work/server.log" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

status=0
echo "== 1,000 clients: 200 walking in the airport, 800 registered players walking in four other rooms"
timeout 300 "$load" --server 127.0.0.1:$port --clients 1000 --crowd 200 --users 800 --duration "$seconds" || status=1
echo "== 1,000 clients in the airport, each saying a chat line every 2.5 s"
timeout 300 "$load" --server 127.0.0.1:$port --clients 1000 --crowd 1000 --move 0 --chat-every 2.5 \
  --duration "$seconds" || status=1
if [ -s "$work/server.log" ]; then
  echo "== server warnings"
  cat "$work/server.log"
fi
exit $status
