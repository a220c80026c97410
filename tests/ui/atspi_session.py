"""Drives the real dorva through the accessibility bus, as a screen reader
or a person would: controls are found by their role and accessible name,
pressed through their actions and typed into through their text interface.

Runs inside a D-Bus session (dbus-run-session) on an X display; the client
is started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 so Qt exposes its widgets
without a screen reader being announced.
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import pyatspi


class Timeout(AssertionError):
    pass


def wait_for(what, condition, timeout=15.0, step=0.1):
    """Polls `condition` until it returns something true; that is returned."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Timeout(f"waited {timeout} s for {what}")
        time.sleep(step)


class Tracker:
    """A tracker of the build on a free loopback port with a database of its own."""

    def __init__(self, program, folder, options=("--bots", "0")):
        self.log = open(os.path.join(folder, "tracker.log"), "w")
        self.process = subprocess.Popen(
            [program, "--listen", "127.0.0.1:0", "--db", os.path.join(folder, "tracker.db"), *options],
            stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("listening on "):
            raise RuntimeError(f"the tracker did not start: {line!r}")
        self.url = line[len("listening on "):] + "/tracker.php"
        self.process.stdout.close()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.log.close()


def _registry_answers():
    try:
        return pyatspi.Registry.getDesktop(0).childCount >= 0
    except Exception:
        return False


class Client:
    """One dorva started from a program folder of its own."""

    def __init__(self, program, server_url, name):
        # The accessibility registry starts on demand; a program that comes
        # up before it never joins the desktop's list of applications.
        wait_for("the accessibility registry", _registry_answers)
        self.folder = tempfile.mkdtemp(prefix=f"dorva-ui-{name}-")
        shutil.copy2(program, os.path.join(self.folder, "dorva"))
        env = dict(os.environ, DORVA_SERVER_URL=server_url, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORM="xcb")
        self.log = open(os.path.join(self.folder, "dorva.log"), "w")
        self.process = subprocess.Popen([os.path.join(self.folder, "dorva")], cwd=self.folder,
                                        env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.app = wait_for("dorva on the accessibility bus", self._find_app)

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.name == "dorva" and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def find(self, role, name=None, showing=True, contains=False):
        """The first control of the role (and name) in the client, or None."""
        def matches(node):
            try:
                if node.getRoleName() != role:
                    return False
                if showing and not node.getState().contains(pyatspi.STATE_SHOWING):
                    return False
                if name is None:
                    return True
                return name in node.name if contains else node.name == name
            except Exception:
                return False
        return pyatspi.findDescendant(self.app, matches)

    def wait(self, role, name=None, contains=False, timeout=15.0):
        return wait_for(f"{role} {name!r}", lambda: self.find(role, name, contains=contains), timeout)

    @staticmethod
    def press(control):
        action = control.queryAction()
        for i in range(action.nActions):
            if action.getName(i) in ("Press", "press", "click", "Click"):
                action.doAction(i)
                return
        action.doAction(0)

    @staticmethod
    def type_into(control, text):
        control.queryEditableText().setTextContents(text)

    @staticmethod
    def text_of(control):
        return control.queryText().getText(0, -1)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class SessionTest(unittest.TestCase):
    """A test with a tracker of its own and the clients it starts; the
    programs come from DORVA_PROGRAM and TRACKER_PROGRAM. The tracker runs
    without computer players unless a test asks for them."""

    tracker_options = ("--bots", "0")

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="dorva-ui-")
        self.tracker = Tracker(os.environ["TRACKER_PROGRAM"], self.folder, self.tracker_options)
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            client.stop()
        self.tracker.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start_client(self, name):
        client = Client(os.environ["DORVA_PROGRAM"], self.tracker.url, name)
        self.clients.append(client)
        return client

    def start_guests(self, *names):
        """Clients started one after another, each entered as the next guest
        (guest_1, guest_2, ...)."""
        guests = []
        for name in names:
            client = self.start_client(name)
            client.wait("label", f"guest_{len(self.clients)}", contains=True)
            guests.append(client)
        return guests

    @staticmethod
    def create_game(client, name):
        """A game created through the new-game box."""
        client.type_into(client.wait("text", "Název hry"), name)
        client.press(client.wait("push button", "OK"))
