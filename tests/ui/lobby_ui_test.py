"""The lobby as a person meets it, driven through the accessibility bus."""

import os
import shutil
import sys
import tempfile
import unittest

from atspi_session import Client, Tracker

DORVA, TRACKER = os.environ["DORVA_PROGRAM"], os.environ["TRACKER_PROGRAM"]


class LobbyUiTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="dorva-ui-")
        self.tracker = Tracker(TRACKER, self.folder)
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            client.stop()
        self.tracker.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start_client(self, name):
        client = Client(DORVA, self.tracker.url, name)
        self.clients.append(client)
        return client

    def test_a_new_guest_enters_and_is_offered_the_sign_in(self):
        client = self.start_client("one")
        client.wait("frame", "Dorvalky Redure 2.4.3")
        # The server names the guest; the status bar shows it, and the
        # menus of an accepted entry appear.
        client.wait("label", "guest_1", contains=True)
        client.wait("menu item", "Hráči")
        client.wait("push button", "Přihlásit se...")
        client.type_into(client.wait("text"), "Eva")
        client.wait("text", None)


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)
