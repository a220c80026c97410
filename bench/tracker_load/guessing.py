#!/usr/bin/env python3
"""Password guessing at one account: its owner signs in once from
127.0.0.2, then one connection from 127.0.0.1 tries 300 wrong passwords
and the right one; the owner signs in again. Prints how fast the guesses
went, how many the server really tried (a tried password costs a hash, a
slowed one is answered at once), and what the owner got.

    guessing.py TRACKER [GUESSES]
"""
import sys
import time

from attack import Client, Tracker, summary


def main():
    program = sys.argv[1]
    guesses = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    tracker = Tracker(program, users=[("Eva", "heslo-evy")])
    owner = Client(tracker.port, source="127.0.0.2")
    first, _ = owner.sign_in("Eva", "heslo-evy")
    guesser = Client(tracker.port)
    started = time.monotonic()
    times, outcomes = [], {}
    for attempt in range(guesses):
        outcome, took = guesser.sign_in("Eva", "spatne%d" % attempt)
        times.append(took)
        outcomes[outcome] = outcomes.get(outcome, 0) + 1
    spent = time.monotonic() - started
    # A tried password costs one hash, which the first few always are; a
    # reply in well under the quickest of them was not tried.
    hashed = min(times[:5])
    tried = sum(1 for t in times if t > hashed / 3)
    right_guess, right_took = guesser.sign_in("Eva", "heslo-evy")
    owner_again = Client(tracker.port, source="127.0.0.2")
    owner_outcome, owner_took = owner_again.sign_in("Eva", "heslo-evy")
    log = tracker.log_text()
    tracker.stop()
    print("guessing: %d wrong passwords for one account from 127.0.0.1 in %.1f s (%.0f/s)" %
          (guesses, spent, guesses / spent))
    print("  replies: %s; %s" % (outcomes, summary(times)))
    print("  tried (by reply time, the quickest hash %.0f ms): %d; answered untried: %d" %
          (hashed * 1000, tried, guesses - tried))
    print("  the right password from the guesser's address: %s in %.0f ms" % (right_guess, right_took * 1000))
    print("  the owner from 127.0.0.2 (first %s): %s in %.0f ms" % (first, owner_outcome, owner_took * 1000))
    print("  refusals logged: %d lines" % log.count("refused password guessing"))


if __name__ == "__main__":
    main()
