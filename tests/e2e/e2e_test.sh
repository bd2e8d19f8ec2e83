#!/usr/bin/env bash
# The whole road on real parts: a throwaway broker, the terminal simulator and guest-screen
# offscreen. The POS plays an order; the broker is restarted in the middle; the order goes on
# to payment. Passes when the screen's own log shows every context applied in publishing order,
# the frame with the last one presented, the link resumed after the restart, and no alert.
# GS_E2E_DIR names its run directory (build/e2e); QT_QUICK_BACKEND picks the renderer.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
cd "$here"
source scripts/lib/stack.sh
export QT_QPA_PLATFORM=offscreen

fail() {
    echo "e2e: $*" >&2
    echo "--- screen log (tail) ---" >&2
    tail -n 40 "$stack_run/screen.log" >&2 || true
    echo "--- simulator log (tail) ---" >&2
    tail -n 20 "$stack_run/sim.log" >&2 || true
    exit 1
}

stack_init "${GS_E2E_DIR:-$here/build/e2e}" "${GS_E2E_BROKER_PORT:-31760}"
stack_start_broker
stack_start_sim || fail "the simulator did not start"
stack_write_settings '' '[diagnostics]' 'log_to_stderr=true' 'report_frames=true'
stack_start_screen
stack_wait_for "$stack_run/screen.log" 'sendSubscribe\[.*\] контекст применен' 60 ||
    fail "the screen did not subscribe"

published() { grep -c 'context published' "$stack_run/sim.log" || true; }
applied() { grep -c 'Применяем app context' "$stack_run/screen.log" || true; }
# Sends each command and waits until the screen has applied the context it publishes.
play() {
    for command in "$@"; do
        local before
        before=$(published)
        stack_command "$command"
        for _ in $(seq 1 100); do [ "$(published)" -gt "$before" ] && break; sleep 0.1; done
        [ "$(published)" -gt "$before" ] || fail "not published: $command"
        for _ in $(seq 1 100); do [ "$(applied)" -ge "$(published)" ] && break; sleep 0.1; done
        [ "$(applied)" -ge "$(published)" ] || fail "not applied: $command"
    done
}

play '{"do":"open","number":"101"}' \
    '{"do":"add","name":"Борщ","price":"490","modifiers":[{"name":"Сметана","price":"60"}]}' \
    '{"do":"add","name":"Пельмени","quantity":"2","price":"420"}' \
    '{"do":"client","client":{"name":"Анна"},"greeting":"Здравствуйте, Анна!","points_total":1250}'

reconnects_before=$(grep -c 'reconnect успешен' "$stack_run/screen.log" || true)
scripts/broker restart
for _ in $(seq 1 1200); do
    [ "$(grep -c 'reconnect успешен' "$stack_run/screen.log" || true)" -gt "$reconnects_before" ] && break
    kill -0 "$stack_screen_pid" 2>/dev/null || fail "guest-screen died during the broker restart"
    sleep 0.1
done
[ "$(grep -c 'reconnect успешен' "$stack_run/screen.log" || true)" -gt "$reconnects_before" ] ||
    fail "the link did not come back after the broker restart"

play '{"do":"add","name":"Морс","price":"220"}' \
    '{"do":"remove","name":"Борщ"}' \
    '{"do":"discount","amount":"100","promotions_applied":1}' \
    '{"do":"pay_screen"}' \
    '{"do":"pay"}'

kill -0 "$stack_screen_pid" 2>/dev/null || fail "guest-screen is not running"
sed -n 's/.*context published created_at\[\([^]]*\)\].*/\1/p' "$stack_run/sim.log" >"$stack_run/published.txt"
sed -n 's/.*Применяем app context createdAt\[\([^]]*\)\].*/\1/p' "$stack_run/screen.log" >"$stack_run/applied.txt"
diff -u "$stack_run/published.txt" "$stack_run/applied.txt" ||
    fail "the contexts applied differ from those published, or their order does"
last=$(tail -n 1 "$stack_run/published.txt")
stack_wait_for "$stack_run/screen.log" "frame presented createdAt\[$last\]" 10 ||
    fail "no frame showing the last context was presented"
grep -q 'orderNumber\[101\]' "$stack_run/screen.log" || fail "the order never reached the screen"
if grep -E 'WidgetAlert: Создано окно|Unhandled error' "$stack_run/screen.log"; then
    fail "the screen showed an alert or hit an unhandled error while updates arrived"
fi
echo "e2e: $(wc -l <"$stack_run/applied.txt") contexts applied in order across a broker restart"
