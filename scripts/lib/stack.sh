# The guest screen beside its simulated POS terminal, for the demo, the end-to-end test and the
# latency measurement. Source it, then:
#   stack_init <run dir> <broker port>   fresh run dir, throwaway credentials, stop-on-exit trap
#   stack_start_broker
#   stack_next_run <run dir>              stops simulator and screen; what follows runs in a fresh
#                                         run dir on the same broker and credentials
#   stack_start_sim [sim args...]         sim reads commands from the fifo $stack_run/sim.in; its
#                                         log store ($stack_logs) writes $stack_run/loki-received.log
#   stack_write_settings [INI lines...]   deployment settings pointing at the simulator
#   stack_start_screen [screen args...]   paired through the command-line payload, or unpaired
#                                         (pairing by code) when $stack_unpaired is set
#   stack_command '<json command>'        one command to the simulator
#   stack_wait_for <file> <regex> <secs>  until the file has a matching line
# Binaries from $GS_BUILD_DIR (default build/ci, the tree scripts/test builds).
# Pids: $stack_sim_pid, $stack_screen_pid; logs: $stack_run/{sim.log,sim.out,screen.log}.

stack_init() {
    stack_run=$1
    rm -rf "$stack_run"
    mkdir -p "$stack_run/config"
    export GS_BROKER_PORT=$2
    export GS_BROKER_DIR=$stack_run/broker
    # A TLS listener only when the caller asks for one after this: a port inherited from the
    # test run's broker is taken already.
    unset GS_BROKER_TLS_PORT
    export GS_BROKER_PASSWORD
    GS_BROKER_PASSWORD=$(openssl rand -hex 16)
    export GS_SIM_BROKER_PASSWORD=$GS_BROKER_PASSWORD
    export GS_SIM_AUTH_PASSWORD
    GS_SIM_AUTH_PASSWORD=$(openssl rand -hex 16)
    export GS_SIM_LOG_PASSWORD
    GS_SIM_LOG_PASSWORD=$(openssl rand -hex 16)
    stack_sim_pid=""
    stack_screen_pid=""
    stack_broker_started=""
    trap stack_stop EXIT
    trap 'exit 130' INT TERM
}

stack_stop() {
    trap - EXIT INT TERM
    [ -n "$stack_screen_pid" ] && kill "$stack_screen_pid" 2>/dev/null || true
    [ -n "$stack_sim_pid" ] && kill "$stack_sim_pid" 2>/dev/null || true
    [ -n "$stack_broker_started" ] && scripts/broker stop || true
}

stack_next_run() {
    local pid
    for pid in "$stack_screen_pid" "$stack_sim_pid"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    stack_screen_pid=""
    stack_sim_pid=""
    [ -z "${stack_sim_in:-}" ] || exec {stack_sim_in}>&-
    stack_run=$1
    rm -rf "$stack_run"
    mkdir -p "$stack_run/config"
}

stack_start_broker() {
    scripts/broker stop >/dev/null 2>&1 || true
    scripts/broker start
    stack_broker_started=1
}

stack_start_sim() {
    mkfifo "$stack_run/sim.in"
    # Held open read-write so the simulator never sees the end of its input.
    exec {stack_sim_in}<>"$stack_run/sim.in"
    "${GS_BUILD_DIR:-build/ci}/tools/terminal-sim/guest-screen-sim" \
        --broker-port "$GS_BROKER_PORT" --broker-user "${GS_BROKER_USER:-guest-screen}" \
        --broker-vhost "${GS_BROKER_VHOST:-guest-screen}" --payload-out "$stack_run/payload.json" \
        --out-dir "$stack_run" "$@" <"$stack_run/sim.in" >"$stack_run/sim.out" 2>"$stack_run/sim.log" &
    stack_sim_pid=$!
    stack_backends=""
    stack_logs=""
    for _ in $(seq 1 100); do
        stack_backends=$(sed -n 's/^backends: //p' "$stack_run/sim.out" 2>/dev/null || true)
        stack_logs=$(sed -n 's/^logs: //p' "$stack_run/sim.out" 2>/dev/null || true)
        [ -n "$stack_backends" ] && [ -s "$stack_run/payload.json" ] && return 0
        kill -0 "$stack_sim_pid" 2>/dev/null || { cat "$stack_run/sim.log" >&2; return 1; }
        sleep 0.1
    done
    echo "the simulator did not start" >&2
    return 1
}

stack_write_settings() {
    # It holds the password: readable by its owner only from its first byte on.
    (
        umask 077
        {
            printf '[auth]\npassword=%s\n\n' "$GS_SIM_AUTH_PASSWORD"
            printf '[backends]\nauth_base_url=%s\npayloads_base_url=%s\nterminals_base_url=%s\n' \
                "$stack_backends" "$stack_backends" "$stack_backends"
            for line in "$@"; do printf '%s\n' "$line"; done
        } >"$stack_run/guest-screen.ini"
    )
}

stack_start_screen() {
    local payload=()
    [ -n "${stack_unpaired:-}" ] || payload=("$(cat "$stack_run/payload.json")")
    GUEST_SCREEN_SETTINGS=$stack_run/guest-screen.ini XDG_CONFIG_HOME=$stack_run/config \
        "${GS_BUILD_DIR:-build/ci}/src/guest-screen" "${payload[@]}" "$@" \
        >"$stack_run/screen.log" 2>&1 &
    stack_screen_pid=$!
}

stack_command() {
    printf '%s\n' "$1" >&"$stack_sim_in"
}

stack_wait_for() {
    local file=$1 pattern=$2 seconds=$3
    for _ in $(seq 1 $((seconds * 10))); do
        grep -Eq -- "$pattern" "$file" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "timed out after ${seconds} s waiting for /$pattern/ in $file" >&2
    return 1
}
