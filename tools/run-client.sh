#!/usr/bin/env bash
# Starts the client for `make run`: against HOST PORT when given, otherwise
# against the practice world on a free loopback port, which stops with the client.
set -euo pipefail
build=$1 host=${2:-} port=${3:-}
cli="$build/src/console/zelbar-cli"
gui="$build/src/frontend/zelbar"
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -z "$host" ] && [ -f tools/practice-server/practice_server.py ]; then
  portfile=$(mktemp)
  python3 tools/practice-server/practice_server.py --port 0 --port-file "$portfile" &
  server_pid=$!
  for _ in $(seq 50); do [ -s "$portfile" ] && break; sleep 0.1; done
  host=127.0.0.1 port=$(cat "$portfile")
  rm -f "$portfile"
fi

args=()
[ -n "$host" ] && args+=("$host")
[ -n "$port" ] && args+=("$port")
if { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && [ -x "$gui" ]; then
  gui_args=()
  [ -n "$host" ] && gui_args+=(--host "$host")
  [ -n "$port" ] && gui_args+=(--port "$port")
  "$gui" "${gui_args[@]}"
else
  "$cli" "${args[@]}"
fi
