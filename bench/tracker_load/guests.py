#!/usr/bin/env python3
"""Enters guests into a running tracker the way the client does ("PRICHOD"
as version 2.4.3, the record percent-encoded into "/tracker.php?REQUEST="),
over a few keep-alive connections, and writes what a poll needs: the first
line holds the three list marks current after the last entry, then one
line "TOKEN NAME" per guest.

    guests.py URL COUNT SESSIONS_FILE [CONNECTIONS]
"""
import sys
import threading
import urllib.parse
import http.client


def tag(key, value):
    return "<%s>%s</%s>" % (key, value, key)


def field(record, key):
    """The first element `key` of a reply (bytes, Windows-1250) as text."""
    opening = ("<%s>" % key).encode()
    start = record.find(opening)
    if start < 0:
        return None
    start += len(opening)
    end = record.find(("</%s>" % key).encode(), start)
    return record[start:end].decode("cp1250") if end >= 0 else None


def request_target(record):
    return "/tracker.php?REQUEST=" + urllib.parse.quote(record.encode("cp1250"), safe="-._~")


class Link:
    def __init__(self, url):
        parts = urllib.parse.urlsplit(url)
        self.connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=30)

    def ask(self, record):
        self.connection.request("GET", request_target(record))
        response = self.connection.getresponse()
        # Entries carry the whole players list, a megabyte with thousands
        # present: the reply stays bytes and only its few fields are decoded.
        body = response.read()
        if response.status != 200:
            raise RuntimeError("HTTP %d: %s" % (response.status, body[:200]))
        return body


ENTRY = tag("CO", "PRICHOD") + tag("V1", "2") + tag("V2", "4") + tag("V3", "3") + tag("CHCK", "   ")


def enter(url, count, sessions, failures):
    link = Link(url)
    for _ in range(count):
        reply = link.ask(ENTRY)
        if field(reply, "CO") != "OK":
            failures.append(reply)
            continue
        sessions.append((field(reply, "CSTR"), field(reply, "UNM")))


def main():
    url, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    connections = int(sys.argv[4]) if len(sys.argv) > 4 else 4
    sessions, failures = [], []
    shares = [count // connections + (1 if i < count % connections else 0) for i in range(connections)]
    threads = [threading.Thread(target=enter, args=(url, share, sessions, failures)) for share in shares]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if failures or len(sessions) != count:
        sys.exit("entered %d of %d guests; first refusal: %s" % (len(sessions), count, failures[:1]))
    # Every guest sees the same lists: one poll with no marks learns them all.
    token, name = sessions[0]
    reply = Link(url).ask(tag("CO", "REFRESH") + tag("CHCK", "   ") + tag("CST", token) + tag("UNM", name))
    marks = "".join(field(reply, key) or " " for key in ("OLCK", "GLCK", "T3CK"))
    present = field(reply, "CNT")
    with open(path, "w", encoding="cp1250") as out:
        out.write(marks + "\n")
        for token, name in sessions:
            out.write("%s %s\n" % (token, name))
    # What every poll of the load run gets back: no list, no refusal.
    poll = Link(url).ask(tag("CO", "REFRESH") + tag("CHCK", marks) + tag("CST", token) + tag("UNM", name))
    if b"<CNT>" in poll or b"BADLOGIN" in poll or field(poll, "VTD") != "REFRESH":
        sys.exit("a poll with the current marks got: %r" % poll[:200])
    with open(path + ".reply", "wb") as out:
        out.write(poll)
    print("entered %d guests, %s present, marks '%s'; a poll's reply: %s" % (count, present, marks, poll.decode("cp1250")))


if __name__ == "__main__":
    main()
