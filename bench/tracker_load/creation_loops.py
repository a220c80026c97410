#!/usr/bin/env python3
"""50 loops from 127.0.0.1 create, for 20 s each in turn, guests ("PRICHOD"),
games ("CGAME") and private messages to one player ("POSTMSG"). Prints the
rate each achieved, what a bystander from 127.0.0.2 then downloads with its
next poll (the lists that changed), and the size of the flooded inbox.

    creation_loops.py TRACKER [SECONDS] [LOOPS]
"""
import sys
import threading
import time

from attack import ENTRY, Client, Link, Tracker, field, tag


def run_loops(loops, seconds, make):
    """Runs `make(loop number, attempt)` in `loops` threads for `seconds`; how many said "OK"."""
    done = [0] * loops
    deadline = time.monotonic() + seconds

    def loop(number):
        attempt = 0
        while time.monotonic() < deadline:
            attempt += 1
            if make(number, attempt):
                done[number] += 1

    threads = [threading.Thread(target=loop, args=(n,)) for n in range(loops)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return sum(done)


def bystander_poll(bystander):
    """The size of the bystander's next poll with the list marks it last saw; the marks move on."""
    reply = bystander.send("REFRESH")
    marks = list(bystander.chck)
    for i, key in enumerate(("OLCK", "GLCK", "T3CK")):
        mark = field(reply, key)
        if mark:
            marks[i] = mark
    bystander.chck = "".join(marks)
    return len(reply)


def main():
    program = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    loops = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    tracker = Tracker(program)
    bystander = Client(tracker.port, source="127.0.0.2")
    victim = Client(tracker.port, source="127.0.0.2")
    bystander_poll(bystander)
    # The loops' own sessions, entered before the guest loop runs.
    sessions = [c for c in (Client(tracker.port) for _ in range(loops)) if c.entered]
    print("creation loops: %d loops from 127.0.0.1, %.0f s each (%d sessions)" % (loops, seconds, len(sessions)))

    links = [Link(tracker.port) for _ in range(loops)]
    made = run_loops(loops, seconds, lambda n, a: field(links[n].ask(ENTRY) or b"", "CO") == "OK")
    size = bystander_poll(bystander)
    print("  guests:   %6.1f/s; the bystander's next poll: %d bytes" % (made / seconds, size))

    clients = [Client(tracker.port, session=sessions[n % len(sessions)]) for n in range(loops)]
    made = run_loops(loops, seconds, lambda n, a: field(
        clients[n].send("CGAME", tag("NAZEV", "h%d-%d" % (n, a))), "CO") == "OK")
    size = bystander_poll(bystander)
    print("  games:    %6.1f/s; the bystander's next poll: %d bytes" % (made / seconds, size))

    clients = [Client(tracker.port, session=sessions[n % len(sessions)]) for n in range(loops)]
    made = run_loops(loops, seconds, lambda n, a: field(
        clients[n].send("POSTMSG1", tag("USR", victim.name) + tag("MSG", "spam %d" % a)), "CO") == "OK")
    print("  messages: %6.1f/s; the inbox holds %d messages to delete one by one" % (made / seconds, made))
    print("  refusals logged: %d lines" % tracker.log_text().count("refused"))
    tracker.stop()


if __name__ == "__main__":
    main()
