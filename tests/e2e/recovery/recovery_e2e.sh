#!/usr/bin/env bash
# End to end: the real program when things go wrong, on the local HTTPS
# stand-in for the hosted application.
# - Started while the stand-in is down, it shows the offline page; once the
#   stand-in is up and the system reports a network change (or the next
#   timed attempt comes), the hosted application loads in the offline
#   page's place, and Back stays on it.
# - A killed page process, and a killed network process, bring the hosted
#   application back at its address; two page processes killed in quick
#   succession leave the failure page, and nothing loops.
# - A stand-in with an expired certificate, and one whose certificate names
#   another host: the not-secure page, and not one request reaches it.
#   recovery_e2e.sh <program> <https_server.py> <site root> <port> <cert> <key>
set -uo pipefail
program=$1 server=$2 root=$3 port=$4 cert=$5 key=$6
source "$(dirname "$0")/../../support/e2e_lib.sh"

begin_e2e
log=$e2e_home/server.log

# The program's debug log names every load and every process end; GLib
# writes debug messages to standard output.
export G_MESSAGES_DEBUG=zarn
logged() { grep -q "$1" "$out"; }
count_logged() { grep -c "$1" "$out"; }
hosted_href="href=https%3A%2F%2Flocalhost%3A$port%2F[& ]"
offline_page="load committed: zarn://localhost/offline.html"
# The engine's page process of this run, once it runs.
web_process() { engine_process "$app" WebKitWebProces; }
network_process() { engine_process "$app" WebKitNetworkPr; }
# A route to a documentation network through the loopback device, added and
# taken away: the system's network monitor reports both.
nudge_network_monitor() {
  ip route add 198.51.100.0/24 dev lo 2>/dev/null || return 1
  ip route del 198.51.100.0/24 dev lo 2>/dev/null
  return 0
}

# ---- Unreachable, then reachable -------------------------------------------
: >"$log"
start_program
check "offline: the offline page replaces the loading screen" \
  wait_until 200 logged "$offline_page?reason=unreachable&host=localhost&target=https%3A%2F%2Flocalhost%3A$port%2F"
check "offline: the program's own attempts follow (2 s, then 4 s)" \
  wait_until 100 logged "$offline_page?reason=unreachable.*&retry=4"
start_hosted_server "$server" "$root" "$port" "$cert" "$key" "$log" || exit 1
if nudge_network_monitor; then
  check "online: the system's network change was reported" wait_until 50 logged "network changed: available"
else
  echo "note: routes cannot be changed here; the timed attempt brings the page back"
fi
check "online: the hosted application loaded" wait_for_report loaded 1
check "online: Back stays on the hosted application" wait_for_report after-back 1
check "online: ... at its address ($(last_report after-back))" grep -q "$hosted_href" <<<"$(last_report after-back)"
offline_loads=$(count_logged "$offline_page")
check "online: the history holds one page ($(last_report loaded))" grep -q "history=1" <<<"$(last_report loaded)"

# kill_and_expect_back <what> <pid> <log line> <loads>: kills the process;
# the program must notice it and bring the hosted application back, at its
# address, as its <loads>-th load.
kill_and_expect_back() {
  local what=$1 pid=$2 line=$3 loads=$4
  check "$what: it runs" test -n "$pid"
  kill -KILL "$pid" 2>/dev/null
  check "$what: the program noticed" wait_until 50 logged "$line"
  check "$what: the hosted application came back" wait_for_report loaded "$loads"
  check "$what: ... at its address" grep -q "$hosted_href" <<<"$(last_report loaded)"
}

# ---- A killed page process, then a killed network process -------------------
kill_and_expect_back "page process" "$(web_process)" "web process crashed" 2
network=$(network_process)
kill_and_expect_back "network process" "$network" "network process $network ended" 3
check "network process: no offline page on the way" test "$(count_logged "$offline_page")" -eq "$offline_loads"

# ---- Two page processes killed in quick succession --------------------------
# The second one once the page is back: the engine itself gives up on a
# process that dies before it has even started.
loads=$(reports loaded)
kill -KILL "$(web_process)" 2>/dev/null
failure_page="$offline_page?reason=crashed&host=localhost"
wait_until 100 bash -c "(( \$(grep -c 'GET /report?event=loaded[&? ]' '$log') > $loads )) || grep -q '$failure_page' '$out'"
logged "$failure_page" || kill -KILL "$(web_process)" 2>/dev/null
check "crash twice: the failure page shows" wait_until 100 logged "$failure_page"
loads=$(reports loaded)
sleep 3
check "crash twice: nothing loops (loads $loads, then $(reports loaded))" test "$(reports loaded)" -eq "$loads"
check "crash twice: the program still runs" kill -0 "$app"
stop_program
stop_hosted_server

# ---- Certificates that are not trusted ---------------------------------------
certs=$e2e_home/certs
mkdir -p "$certs"
openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=localhost \
  -keyout "$certs/expired-key.pem" -out "$certs/expired.csr" 2>/dev/null
# Valid until one day before it was made.
openssl x509 -req -in "$certs/expired.csr" -signkey "$certs/expired-key.pem" -days -1 \
  -out "$certs/expired.pem" 2>/dev/null
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 -subj /CN=other.example \
  -addext subjectAltName=DNS:other.example -keyout "$certs/other-key.pem" -out "$certs/other.pem" 2>/dev/null
for kind in expired other; do
  : >"$log"
  start_hosted_server "$server" "$root" "$port" "$certs/$kind.pem" "$certs/$kind-key.pem" "$log" || exit 1
  start_program
  check "$kind certificate: the not-secure page names the host" \
    wait_until 200 logged "$offline_page?reason=insecure&host=localhost&"
  check "$kind certificate: the engine saw it untrusted" logged "untrusted certificate: https://localhost:$port/"
  # Let a timed attempt come and go: it must be refused the same way.
  wait_until 100 logged "$offline_page?reason=insecure.*&retry=4"
  check "$kind certificate: not one request was answered" bash -c "! grep -q 'GET ' '$log'"
  stop_program
  stop_hosted_server
done

if ((failures > 0)); then
  for file in "$e2e_home"/run*.out "$e2e_home"/run*.err; do echo "--- $file"; grep -v '^$' "$file" | tail -n 40; done
  exit 1
fi
