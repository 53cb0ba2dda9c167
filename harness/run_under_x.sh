#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display with openbox as window manager and
# a private session bus, then stops both. usage: run_under_x.sh CMD [ARGS...]
set -euo pipefail
geometry=${LUMAROC_X_SCREEN:-1280x800x24}
# Set-up installs them: a machine without them fails, it does not pass.
for tool in Xvfb openbox xprop dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "run_under_x: $tool not found: scripts/setup.sh installs it" >&2; exit 1; }
done
tmp=$(mktemp -d)
xvfb_pid="" wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.05
done
[ -s "$tmp/display" ] || { echo "run_under_x: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -1 "$tmp/display")"

openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

# A GLib critical means our code called GTK wrongly: it ends the test.
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 G_DEBUG=fatal-criticals
dbus-run-session -- "$@"
