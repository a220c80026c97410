#!/usr/bin/env python3
"""A connection flood from one address: COUNT connections that send nothing,
each opened again as soon as the server closes or resets it, for SECONDS.
Prints the connections held open at the end and the reconnects per second.

    flood.py HOST PORT COUNT SECONDS [FROM]
"""
import errno
import selectors
import socket
import sys
import time


def main():
    host, port, count, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
    source = sys.argv[5] if len(sys.argv) > 5 else "127.0.0.1"
    selector = selectors.DefaultSelector()
    opened = 0

    def open_one():
        nonlocal opened
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.setblocking(False)
        sock.bind((source, 0))
        code = sock.connect_ex((host, port))
        if code not in (0, errno.EINPROGRESS):
            sock.close()
            return False
        opened += 1
        # Readable: the server closed or reset it (these never send).
        selector.register(sock, selectors.EVENT_READ)
        return True

    waiting = count
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while waiting and open_one():
            waiting -= 1
        for key, _ in selector.select(timeout=0.05):
            selector.unregister(key.fileobj)
            key.fileobj.close()
            waiting += 1
    held = count - waiting
    reconnects = opened - count
    print("flood: %d connections wanted, %d held open at the end, %.0f reconnects/s" % (
        count, held, max(0, reconnects) / seconds))


if __name__ == "__main__":
    main()
