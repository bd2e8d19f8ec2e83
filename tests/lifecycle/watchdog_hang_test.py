#!/usr/bin/env python3
"""The real binary feeds a service manager's watchdog while its UI is alive and stops when the
UI thread hangs. A unix datagram socket plays systemd's NOTIFY_SOCKET; a test build's switch
(GUEST_SCREEN_TEST_HANG_AFTER_MS) blocks the UI thread a while after the window is up. The
screen is unpaired and idle: an idle screen must ping too.
Usage: watchdog_hang_test.py <guest-screen binary> <run dir>"""
import os
import shutil
import socket
import subprocess
import sys
import time

PERIOD_S = 3.0  # WatchdogSec= as the manager hands it over
HANG_AFTER_MS = 3000
QUIET_AFTER_HANG_S = PERIOD_S + 1.0


def fail(message, log_path=None):
    print(f"watchdog_hang: {message}", file=sys.stderr)
    if log_path and os.path.exists(log_path):
        with open(log_path, encoding="utf-8", errors="replace") as log:
            print("--- screen log (tail) ---\n" + "".join(log.readlines()[-30:]), file=sys.stderr)
    sys.exit(1)


def main():
    binary, run_dir = sys.argv[1], sys.argv[2]
    shutil.rmtree(run_dir, ignore_errors=True)
    os.makedirs(os.path.join(run_dir, "home"))
    runtime = os.path.join(run_dir, "runtime")
    os.makedirs(runtime, mode=0o700)
    notify_path = os.path.join(run_dir, "notify.sock")
    notify = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    notify.bind(notify_path)
    notify.settimeout(0.1)

    env = dict(os.environ)
    env.update({
        "HOME": os.path.join(run_dir, "home"),
        "XDG_CONFIG_HOME": os.path.join(run_dir, "home", ".config"),
        "XDG_RUNTIME_DIR": runtime,
        "QT_QPA_PLATFORM": "offscreen",
        "NOTIFY_SOCKET": notify_path,
        "WATCHDOG_USEC": str(int(PERIOD_S * 1_000_000)),
        "GUEST_SCREEN_TEST_HANG_AFTER_MS": str(HANG_AFTER_MS),
        "GUEST_SCREEN_LOG_TO_STDERR": "true",
        "GUEST_SCREEN_SETTINGS": os.path.join(run_dir, "none.ini"),
    })
    env.pop("WATCHDOG_PID", None)
    log_path = os.path.join(run_dir, "screen.log")
    with open(log_path, "wb") as log:
        screen = subprocess.Popen([binary], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        messages = []  # (time, text)
        hang_at = None
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            try:
                messages.append((time.monotonic(), notify.recv(4096).decode()))
            except socket.timeout:
                pass
            if screen.poll() is not None:
                fail(f"guest-screen exited with {screen.returncode}", log_path)
            if hang_at is None:
                with open(log_path, encoding="utf-8", errors="replace") as log:
                    if "тестовое зависание потока интерфейса" in log.read():
                        hang_at = time.monotonic()
            elif time.monotonic() > hang_at + QUIET_AFTER_HANG_S:
                break
        if hang_at is None:
            fail("the injected hang never started (a build without test switches?)", log_path)

        texts = [text for _, text in messages]
        if "READY=1" not in texts:
            fail(f"no READY=1, got {texts}", log_path)
        ready_at = next(at for at, text in messages if text == "READY=1")
        pings = [at for at, text in messages if text == "WATCHDOG=1"]
        before = [at for at in pings if ready_at <= at <= hang_at]
        if len(before) < 2:
            fail(f"only {len(before)} ping(s) while the idle UI was alive", log_path)
        gaps = [b - a for a, b in zip(before, before[1:])]
        if max(gaps) >= PERIOD_S:
            fail(f"pings {max(gaps):.2f} s apart, the manager would have aborted", log_path)
        # A ping already on its way when the thread blocked may still arrive.
        late = [at - hang_at for at in pings if at > hang_at + 0.2]
        if late:
            fail(f"pings went on after the UI thread hung: {late}", log_path)
        print(f"watchdog_hang: {len(before)} pings while alive (largest gap {max(gaps):.2f} s), "
              f"none in the {QUIET_AFTER_HANG_S:.0f} s after the hang")
    finally:
        screen.kill()
        screen.wait()


main()
