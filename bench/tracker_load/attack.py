"""Shared by the attack scripts: the tracker on a free port with its own
database, and a client that talks to it as dorva does, from a chosen
loopback address (127.0.0.1 for the attacker, 127.0.0.2 for everyone else).
"""
import http.client
import os
import signal
import statistics
import subprocess
import tempfile
import time
import urllib.parse

from guests import ENTRY, field, tag  # noqa: F401 (the attack scripts take them from here)


class Tracker:
    """The tracker program on 127.0.0.1 and a free port; users registered first."""

    def __init__(self, program, users=(), arguments=()):
        self.folder = tempfile.mkdtemp(prefix="tracker-attack-")
        self.database = os.path.join(self.folder, "tracker.db")
        for name, password in users:
            subprocess.run([program, "add-user", name, "--db", self.database], input=password + "\n",
                           text=True, check=True, capture_output=True)
        self.log = open(os.path.join(self.folder, "tracker.log"), "wb")
        self.process = subprocess.Popen(
            [program, "--listen", "127.0.0.1:0", "--db", self.database, *arguments],
            stdout=subprocess.PIPE, stderr=self.log)
        line = self.process.stdout.readline().decode()
        if not line.startswith("listening on "):
            raise RuntimeError("the tracker did not start: " + line)
        self.port = urllib.parse.urlsplit(line.split()[-1]).port

    def stop(self):
        """SIGTERM; the seconds until the process ended."""
        started = time.monotonic()
        self.process.send_signal(signal.SIGTERM)
        self.killed = False
        try:
            self.process.wait(timeout=120)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            self.killed = True
        return time.monotonic() - started

    def log_text(self):
        self.log.flush()
        with open(self.log.name, "rb") as log:
            return log.read().decode("utf-8", "replace")


class Link:
    """One keep-alive connection from `source` (a loopback address)."""

    def __init__(self, port, source="127.0.0.1", timeout=60):
        self.port, self.source, self.timeout = port, source, timeout
        self.connection = None

    def ask(self, record):
        """The reply (bytes); None when the connection failed."""
        for _ in range(2):
            try:
                if self.connection is None:
                    self.connection = http.client.HTTPConnection(
                        "127.0.0.1", self.port, timeout=self.timeout, source_address=(self.source, 0))
                target = "/tracker.php?REQUEST=" + urllib.parse.quote(record.encode("cp1250"), safe="-._~")
                self.connection.request("GET", target)
                response = self.connection.getresponse()
                return response.read()
            except (OSError, http.client.HTTPException):
                if self.connection is not None:
                    self.connection.close()
                self.connection = None
        return None


class Client:
    """A player: a session entered as a guest."""

    def __init__(self, port, source="127.0.0.1", session=None):
        """Enters as a new guest, or uses `session` (another Client's) on a connection of its own."""
        self.link = Link(port, source)
        self.chck = "   "
        if session is not None:
            self.token, self.name = session.token, session.name
            return
        reply = self.link.ask(ENTRY) or b""
        self.token, self.name = field(reply, "CSTR"), field(reply, "UNM")

    @property
    def entered(self):
        return bool(self.token)

    def send(self, co, elements=""):
        return self.link.ask(tag("CO", co) + elements + tag("CHCK", self.chck) + tag("CST", self.token or "") +
                             tag("UNM", self.name or "")) or b""

    def sign_in(self, name, password):
        """The reply's "CO" and the seconds it took."""
        started = time.monotonic()
        reply = self.send("LOGIN", tag("JMENO", name) + tag("PASSWORD", password))
        return field(reply, "CO") or field(reply, "TYP") or "no reply", time.monotonic() - started


def summary(seconds):
    """Median and largest of a list of durations, in ms."""
    if not seconds:
        return "none"
    return "median %.0f ms, max %.0f ms (%d)" % (statistics.median(seconds) * 1000, max(seconds) * 1000,
                                                 len(seconds))
