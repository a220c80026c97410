#!/usr/bin/env python3
"""500 connections from 127.0.0.1 loop wrong-password sign-ins ("LOGIN");
meanwhile a player from 127.0.0.2 enters and signs in with the right
password every few seconds. Prints how long those sign-ins took, what the
flood got back, and how long SIGTERM then takes.

    password_flood.py TRACKER [SECONDS] [CONNECTIONS]
"""
import collections
import sys
import threading
import time

from attack import Client, Tracker, field, summary, tag


def main():
    program = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    connections = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    tracker = Tracker(program, users=[("Eva", "heslo-evy"), ("Terc", "heslo-terce")])
    # The flood signs in on a few guest sessions, shared by its connections
    # (a tracker that limits new guests lets it have only a few).
    sessions = [c for c in (Client(tracker.port) for _ in range(20)) if c.entered]
    if not sessions:
        sys.exit("the flood could not enter at all")
    stop = threading.Event()
    outcomes = collections.Counter()
    lock = threading.Lock()

    def flood(number):
        mine = Client(tracker.port, session=sessions[number % len(sessions)])
        attempt = 0
        while not stop.is_set():
            attempt += 1
            # Another account than the player's: every wrong password for it costs a hash.
            reply = mine.send("LOGIN", tag("JMENO", "Terc") + tag("PASSWORD", "spatne%d" % attempt))
            outcome = field(reply, "TYP") or field(reply, "CO") or "no reply"
            with lock:
                outcomes[outcome] += 1
            if outcome == "no reply":
                time.sleep(0.1)  # a refused connection is tried again, but not in a busy loop

    threads = [threading.Thread(target=flood, args=(n,), daemon=True) for n in range(connections)]
    started = time.monotonic()
    for thread in threads:
        thread.start()
    sign_ins, results = [], collections.Counter()
    time.sleep(min(3, seconds / 4))
    while time.monotonic() - started < seconds:
        player = Client(tracker.port, source="127.0.0.2")
        if not player.entered:
            results["entry failed"] += 1
            continue
        outcome, took = player.sign_in("Eva", "heslo-evy")
        results[outcome] += 1
        sign_ins.append(took)
        time.sleep(1)
    flooded = time.monotonic() - started
    # SIGTERM while the flood still runs.
    stop_seconds = tracker.stop()
    stop.set()
    total = sum(outcomes.values())
    print("password flood: %d connections from 127.0.0.1 for %.0f s" % (connections, flooded))
    print("  flood replies: %d (%.0f/s): %s" % (total, total / flooded, dict(outcomes.most_common())))
    print("  sign-in from 127.0.0.2: %s; outcomes %s" % (summary(sign_ins), dict(results)))
    print("  SIGTERM to exit: %.1f s%s" % (stop_seconds, " (then killed)" if tracker.killed else ""))
    print("  log: %d lines" % tracker.log_text().count("\n"))


if __name__ == "__main__":
    main()
