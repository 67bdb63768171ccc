#!/usr/bin/env bash
# usage: packages_install_and_start.sh CPACK BUILD_DIR
# Fails with a message naming the first thing that is wrong.
set -euo pipefail
cpack=$1
build=$2
work=$(mktemp -d)
server_pid=
app_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "$(date +%T) $*"; }

step "building the packages"
# Build both packages from the configured build.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack could not build the packages"; }
app_deb=$(ls "$work"/packages/oravel_*.deb 2>/dev/null | head -1)
server_deb=$(ls "$work"/packages/oravel-server_*.deb 2>/dev/null | head -1)
[ -f "$app_deb" ] || fail "no oravel_*.deb was made"
[ -f "$server_deb" ] || fail "no oravel-server_*.deb was made"

# Declared dependencies: the Qt libraries and platform plug-ins for the app, the
# system-user and service helpers for the server.
app_depends=$(dpkg-deb -f "$app_deb" Depends)
server_depends=$(dpkg-deb -f "$server_deb" Depends)
for needed in libqt6widgets6 libqt6network6 libsqlite3-0 qt6-qpa-plugins; do
  [[ $app_depends == *"$needed"* ]] || fail "oravel does not depend on $needed: $app_depends"
done
for needed in libqt6core6 libsqlite3-0 adduser init-system-helpers; do
  [[ $server_depends == *"$needed"* ]] || fail "oravel-server does not depend on $needed: $server_depends"
done
dpkg-deb -I "$server_deb" postinst | grep "adduser --system" >/dev/null || fail "oravel-server does not create its user"

step "unpacking into a private root"
# Unpack both into one root: they share no file.
root=$work/root
dpkg-deb -x "$app_deb" "$root"
dpkg-deb -x "$server_deb" "$root"
overlap=$(comm -12 <(dpkg-deb -c "$app_deb" | awk '$1 !~ /^d/ {print $6}' | sort) \
                   <(dpkg-deb -c "$server_deb" | awk '$1 !~ /^d/ {print $6}' | sort))
[ -z "$overlap" ] || fail "both packages install $overlap"

prefix=$(find "$root" -path '*/bin/oravel' -type f | head -1 | xargs dirname | xargs dirname)
[ -x "$prefix/bin/oravel" ] || fail "the app is not installed under bin"
[ -x "$prefix/bin/oravel-server" ] || fail "the server is not installed under bin"
desktop-file-validate "$prefix/share/applications/org.oravel.Oravel.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.oravel.Oravel.metainfo.xml" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log"; fail "the AppStream metainfo does not validate"; }
for size in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/org.oravel.Oravel.png
  [ -s "$icon" ] || fail "no ${size} px icon"
  file "$icon" | grep "$size x $size" >/dev/null || fail "the ${size} px icon is $(file -b "$icon")"
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/org.oravel.Oravel.svg" ] || fail "no scalable icon"
unit=$(find "$root" -name oravel-server.service | head -1)
[ -n "$unit" ] || fail "no systemd unit"
grep -q "^User=oravel-server" "$unit" || fail "the service does not run as its own user"
grep -q "^StateDirectory=oravel-server" "$unit" || fail "the service keeps its data elsewhere than /var/lib"
grep -q "^ExecStart=/.*/bin/oravel-server serve --data /var/lib/oravel-server" "$unit" || fail "unexpected ExecStart in $unit"
grep -q "^Environment=ORAVEL_TRUSTED_PROXIES=127.0.0.1" "$unit" || fail "the service does not name the loopback proxy as trusted"

step "asking for help and version"
# The installed programs answer --help and --version without a display.
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/oravel" --version | grep -Eq '^oravel [0-9]+\.[0-9]+\.[0-9]+$' || fail "oravel --version"
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/oravel" --help | grep "Usage: oravel" >/dev/null || fail "oravel --help"
"$prefix/bin/oravel-server" --version | grep -Eq '^oravel-server [0-9]+\.[0-9]+\.[0-9]+$' || fail "oravel-server --version"
"$prefix/bin/oravel-server" --help | grep "oravel-server serve" >/dev/null || fail "oravel-server --help"

# The installed libraries are the ones loaded, not the build tree's. The
# listings are read whole first: grep -q stops at its match, and ldd, still
# writing, would die of a broken pipe and fail the pipeline.
app_libraries=$(ldd "$prefix/bin/oravel")
server_libraries=$(ldd "$prefix/bin/oravel-server")
grep -q "$root.*liboravel_core" <<<"$app_libraries" || fail "the app does not load its installed libraries: $(grep oravel <<<"$app_libraries")"
grep -q "$root.*liboravel_backend" <<<"$server_libraries" || fail "the server does not load its installed libraries: $(grep oravel <<<"$server_libraries")"

step "starting the installed server"
# The installed server answers on a loopback port the OS picks.
"$prefix/bin/oravel-server" serve --data "$work/server-data" --port 0 >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 1200); do grep -q "listening on" "$work/server.log" && break; sleep 0.1; done
url=$(grep -o 'http://127.0.0.1:[0-9]*/v1/' "$work/server.log" | head -1)
[ -n "$url" ] || { cat "$work/server.log"; fail "the server did not start"; }
status=$(python3 - "$url" <<'PY'
import json, sys, urllib.request, urllib.error
query = {"structuredQuery": {"from": [{"collectionId": "posts"}], "limit": 1}}
request = urllib.request.Request(sys.argv[1] + "projects/oravel/databases/(default)/documents:runQuery",
                                 data=json.dumps(query).encode(), headers={"Content-Type": "application/json"})
try:
    print(urllib.request.urlopen(request, timeout=10).status)
except urllib.error.HTTPError as e:
    print(e.code, e.read().decode(errors="replace"))
PY
)
[ "$status" = 200 ] || fail "the server answered $status to a query for posts"
kill -TERM "$server_pid"
wait "$server_pid" || fail "the server did not stop cleanly on SIGTERM"
server_pid=

step "starting the installed app"
# The installed app starts offscreen on its embedded backend and quits on SIGTERM.
mkdir -p "$work/config" "$work/data"
QT_QPA_PLATFORM=offscreen ORAVEL_CONFIG_DIR="$work/config" ORAVEL_DATA_DIR="$work/data" ORAVEL_NO_KEYCHAIN=1 \
  "$prefix/bin/oravel" >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 1 1200); do
  [ -s "$work/data/documents.sqlite" ] && break
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log"; fail "the app exited at start"; }
  sleep 0.1
done
[ -s "$work/data/documents.sqlite" ] || { cat "$work/app.log"; fail "the app did not start its embedded backend"; }
sleep 2
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log"; fail "the app exited after start"; }
kill -TERM "$app_pid"
wait "$app_pid" || { cat "$work/app.log"; fail "the app did not quit cleanly on SIGTERM"; }
app_pid=
echo "packages built, installed and started: $(basename "$app_deb") $(basename "$server_deb")"
