#!/usr/bin/env bash
# Runs a test suite unchanged against a real, separately started
# oravel-server: a fresh server in emulator mode on a port the OS picks, with
# its data in a new temporary folder. The suite finds it through the emulator
# variables, its data folder (for the mail outbox) through
# ORAVEL_TEST_SERVER_DATA, and the server's process id through
# ORAVEL_TEST_SERVER_PID (for the checks of this script). Fails when the suite fails, when the server does
# not come up, or when the server does not stop cleanly afterwards.
#
# usage: run_against_server.sh SERVER SUITE [suite arguments...]
set -u

if [ $# -lt 2 ]; then
  echo "usage: $0 SERVER SUITE [suite arguments...]" >&2
  exit 2
fi
server=$1
suite=$2
shift 2

data=$(mktemp -d "${TMPDIR:-/tmp}/oravel-server-test.XXXXXX") || exit 1
log=$(mktemp "${TMPDIR:-/tmp}/oravel-server-test-log.XXXXXX") || exit 1
pid=

show_log() {
  echo "---- oravel-server output ----" >&2
  cat "$log" >&2
  echo "------------------------------" >&2
}

cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$data" "$log"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A test suite is one very busy client on loopback: the shares a server
# gives each client (sign-ups, writes, mail, lookups) are raised for it.
cat >"$data/settings.ini" <<'SETTINGS'
[accounts]
signUpsPerClientPerHour=100000
signUpsPerHour=100000
mailsPerRecipientPerHour=100000
[limits]
contentWritesPerMemberPerMinute=100000
contentWritesPerOriginPerMinute=100000
counterWritesPerMinute=100000
usernameChangesPerHour=100000
lookupsPerMinute=100000
[mail]
perMemberPerHour=100000
perRecipientPerHour=100000
supportPerClientPerHour=100000
supportPerHour=100000
[reports]
perClientPerHour=100000
perHour=100000
SETTINGS

"$server" serve --emulator --data "$data" --host 127.0.0.1 --port 0 >"$log" 2>&1 &
pid=$!

# The server prints its address once it is bound.
port=
for _ in $(seq 1 600); do
  port=$(sed -n 's|^oravel-server listening on http://127\.0\.0\.1:\([0-9][0-9]*\)/v1/$|\1|p' "$log")
  [ -n "$port" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "oravel-server exited before it listened" >&2
    show_log
    exit 1
  fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "oravel-server did not report a port within 60 s" >&2
  show_log
  exit 1
fi

# And it must answer: an HTTP request to its mailbox page gets a status line.
answers() {
  (
    exec 3<>"/dev/tcp/127.0.0.1/$1" || exit 1
    printf 'GET /mailbox HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3
    IFS= read -r -t 5 status <&3 && [[ $status == HTTP/1.1\ * ]]
  ) 2>/dev/null
}
answered=
for _ in $(seq 1 100); do
  if answers "$port"; then
    answered=1
    break
  fi
  sleep 0.1
done
if [ -z "$answered" ]; then
  echo "oravel-server on port $port does not answer" >&2
  show_log
  exit 1
fi
echo "oravel-server (pid $pid) answers on 127.0.0.1:$port, data in $data"

FIRESTORE_EMULATOR_HOST=127.0.0.1:$port \
FIREBASE_AUTH_EMULATOR_HOST=127.0.0.1:$port \
FUNCTIONS_EMULATOR_HOST=127.0.0.1:$port \
ORAVEL_TEST_SERVER_DATA=$data \
ORAVEL_TEST_SERVER_PID=$pid \
  "$suite" "$@"
suite_status=$?

server_status=0
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"
  wait "$pid"
  server_status=$?
else
  wait "$pid"
  server_status=$?
  echo "oravel-server stopped during the suite (status $server_status)" >&2
  [ "$server_status" -eq 0 ] && server_status=1
fi
pid=
[ "$server_status" -ne 0 ] && echo "oravel-server exited with status $server_status" >&2
if [ "$suite_status" -ne 0 ] || [ "$server_status" -ne 0 ]; then
  show_log
fi
[ "$suite_status" -ne 0 ] && exit "$suite_status"
exit "$server_status"
