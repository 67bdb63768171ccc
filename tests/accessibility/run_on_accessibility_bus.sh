#!/usr/bin/env bash
# Runs a command on a virtual display with its own session bus and the
# accessibility bus, the way a desktop session offers them to a screen reader.
set -euo pipefail
if [ -z "${ORAVEL_A11Y_INNER:-}" ]; then
    export ORAVEL_A11Y_INNER=1
    exec xvfb-run -a -s "-screen 0 ${ORAVEL_SCREEN:-1280x900}x24" dbus-run-session -- "$0" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'kill $launcher 2>/dev/null || true' EXIT
# The app finds the bus through the session bus; wait until it answers.
for _ in $(seq 50); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done
"$@"
