#!/usr/bin/env bash
# The real binary stops cleanly on the signals a service manager or a terminal sends: exit code
# 0 within 2 s, and nothing but orderly lines (no error, warning or crash) after the signal.
# Three links: up and consuming (the test broker of GS_TEST_BROKER_*), a broker port that
# refuses, and a broker that accepts and never answers (the client is stuck in its handshake).
# The log lines of the run, its last ones included, reach the simulator's log store at the stop;
# a log store that never answers (the silent listener again) does not hold the stop up.
# Without GS_TEST_BROKER_PORT it is skipped (exit 77), under CI=true it fails.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
cd "$here"
source scripts/lib/stack.sh
export QT_QPA_PLATFORM=offscreen

if [ -z "${GS_TEST_BROKER_PORT:-}" ]; then
    [ "${CI:-}" = true ] && { echo "clean_stop: GS_TEST_BROKER_PORT is required under CI=true" >&2; exit 1; }
    echo "clean_stop: no test broker configured, skipped"
    exit 77
fi
run_root=${GS_CLEAN_STOP_DIR:-$here/build/clean-stop}
limit_ms=2000

fail() {
    echo "clean_stop: $*" >&2
    echo "--- screen log (tail) ---" >&2
    tail -n 40 "$stack_run/screen.log" >&2 || true
    exit 1
}

# Starts the simulator on the test broker and a paired screen in a fresh run directory.
# The log store is the simulator's unless $log_store names another.
start_case() {
    local name=$1
    shift
    stack_init "$run_root/$name" "$GS_TEST_BROKER_PORT"
    export GS_BROKER_USER=$GS_TEST_BROKER_USER GS_BROKER_VHOST=$GS_TEST_BROKER_VHOST
    export GS_SIM_BROKER_PASSWORD=$GS_TEST_BROKER_PASSWORD
    stack_start_sim --subscribe-delay-ms 0 "$@" || fail "the simulator did not start"
    stack_write_settings '' '[diagnostics]' 'log_to_stderr=true' '' '[log_shipping]' \
        "url=${log_store:-$stack_logs}" 'user=guest-screen' "password=$GS_SIM_LOG_PASSWORD"
    stack_start_screen
}

# Sends the signal and checks the exit: code 0 in time, orderly lines only after the signal,
# the stop and the broker link's end logged.
stop_and_check() {
    local signal=$1 log=$stack_run/screen.log
    local lines_before start elapsed code=0
    lines_before=$(wc -l <"$log")
    start=$(date +%s%N)
    kill "-$signal" "$stack_screen_pid"
    for _ in $(seq 1 $((limit_ms / 20 + 100))); do
        kill -0 "$stack_screen_pid" 2>/dev/null || break
        sleep 0.02
    done
    elapsed=$((($(date +%s%N) - start) / 1000000))
    if kill -0 "$stack_screen_pid" 2>/dev/null; then
        kill -KILL "$stack_screen_pid"
        fail "still running $elapsed ms after SIG$signal"
    fi
    wait "$stack_screen_pid" || code=$?
    stack_screen_pid=""
    [ "$code" -eq 0 ] || fail "exit code $code after SIG$signal"
    [ "$elapsed" -le "$limit_ms" ] || fail "stopping took $elapsed ms (limit $limit_ms ms)"
    tail -n "+$((lines_before + 1))" "$log" >"$stack_run/after-stop.log"
    # A log store that never answers is worth its one error line.
    local tolerated='^$'
    [ -z "${log_store:-}" ] || tolerated='Ошибка при отправке логов в loki \[Нет ответа за'
    if grep -v -e "$tolerated" "$stack_run/after-stop.log" |
        grep -Eai '\[(E|W|FATAL)\]|Unhandled error|warning|QThread|QObject|destroyed while|segmentation|abort|terminate called|sanitizer'; then
        fail "unexpected lines after SIG$signal"
    fi
    grep -q "остановка по сигналу\[SIG$signal\]" "$stack_run/after-stop.log" ||
        fail "the signal was not taken as a stop"
    grep -q 'Rabbit stopListen запрошен' "$stack_run/after-stop.log" ||
        fail "the broker link was not stopped"
    grep -q 'остановка кодВыхода\[0\]' "$stack_run/after-stop.log" ||
        fail "the stop was not logged"
    # Pushes are minutes apart: only the push at the stop carries the stop's own lines.
    [ -n "${log_store:-}" ] || grep -q 'остановка кодВыхода\[0\]' "$stack_run/loki-received.log" ||
        fail "the log lines of the stop did not reach the log store"
    stack_stop
    echo "clean_stop: $(basename "$stack_run"): SIG$signal, exit 0 after $elapsed ms"
}

start_case consuming
stack_wait_for "$stack_run/screen.log" 'sendSubscribe\[.*\] контекст применен' 60 ||
    fail "the screen did not subscribe"
stop_and_check TERM

# Nothing listens on port 1: every connection attempt is refused and retried.
start_case refused --screen-broker-port 1
stack_wait_for "$stack_run/screen.log" 'Rabbit startListen запрошен' 60 ||
    fail "the screen did not try the broker"
stop_and_check INT

# A listener that takes connections and never says a word: the client waits in its handshake.
silent_port_file=$run_root/silent-port
rm -f "$silent_port_file"
mkdir -p "$run_root"
python3 -c '
import signal, socket, sys
signal.alarm(120)
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(8)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
held = []
while True:
    held.append(s.accept()[0])
' "$silent_port_file" &
silent_pid=$!
for _ in $(seq 1 50); do [ -s "$silent_port_file" ] && break; sleep 0.1; done
[ -s "$silent_port_file" ] || { echo "clean_stop: the silent listener did not start" >&2; exit 1; }
log_store=http://127.0.0.1:$(cat "$silent_port_file")
start_case silent --screen-broker-port "$(cat "$silent_port_file")"
stack_wait_for "$stack_run/screen.log" 'Rabbit startListen запрошен' 60 ||
    fail "the screen did not try the broker"
sleep 0.5
stop_and_check TERM
kill "$silent_pid" 2>/dev/null || true
