#!/usr/bin/env python3
"""What one player meets while the tracker is under load: each probe opens a
new connection from its own loopback address (so a cap on another address
does not touch it), sends one request and reads the whole reply.

    probe.py entries URL COUNT [FROM] [gzip]   new players entering ("PRICHOD")
    probe.py health URL COUNT [FROM]            /health checks
    probe.py leave URL SESSIONS_FILE            every session of the file leaves ("ODCHOD")

Prints one line "count=N failed=F p50=.. p99=.. max=.. ms bytes=B", B being
the mean size of a reply body as it travelled.
"""
import http.client
import statistics
import sys
import time
import urllib.parse

from guests import ENTRY, request_target, tag


def ask(url, target, source, gzip):
    parts = urllib.parse.urlsplit(url)
    connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=10,
                                            source_address=(source, 0))
    headers = {"Accept-Encoding": "gzip, deflate"} if gzip else {}
    try:
        connection.request("GET", target, headers=headers)
        response = connection.getresponse()
        body = response.read()
        return response.status == 200, len(body)
    finally:
        connection.close()


def measure(url, target, count, source, gzip=False, pause=0.0):
    times, sizes, failed = [], [], 0
    for _ in range(count):
        started = time.perf_counter()
        try:
            ok, size = ask(url, target, source, gzip)
        except OSError:
            ok, size = False, 0
        times.append((time.perf_counter() - started) * 1000)
        if ok:
            sizes.append(size)
        else:
            failed += 1
        if pause:
            time.sleep(pause)
    times.sort()
    p99 = times[min(len(times) - 1, int(len(times) * 0.99))]
    print("count=%d failed=%d p50=%.1f p99=%.1f max=%.1f ms bytes=%d" % (
        count, failed, statistics.median(times), p99, times[-1],
        statistics.mean(sizes) if sizes else 0))


def leave(url, path):
    parts = urllib.parse.urlsplit(url)
    connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=30)
    with open(path, encoding="cp1250") as sessions:
        sessions.readline()  # the list marks
        for line in sessions:
            token, name = line.rstrip("\n").split(" ", 1)
            record = tag("CO", "ODCHOD") + tag("CST", token) + tag("UNM", name)
            connection.request("GET", request_target(record))
            connection.getresponse().read()


def main():
    what, url = sys.argv[1], sys.argv[2]
    if what == "leave":
        return leave(url, sys.argv[3])
    count = int(sys.argv[3])
    source = sys.argv[4] if len(sys.argv) > 4 else "127.0.0.1"
    if what == "entries":
        measure(url, request_target(ENTRY), count, source, gzip=len(sys.argv) > 5 and sys.argv[5] == "gzip")
    elif what == "health":
        measure(url, "/health", count, source, pause=0.1)
    else:
        sys.exit("unknown probe " + what)


if __name__ == "__main__":
    main()
