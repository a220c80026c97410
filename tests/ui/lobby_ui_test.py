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

    def test_a_new_guest_enters_and_a_wrong_password_is_reported(self):
        client = self.start_client("one")
        client.wait("frame", "Dorvalky Redure 2.4.3")
        # The server names the guest; the status bar shows it, and the
        # menus of an accepted entry appear.
        client.wait("label", "guest_1", contains=True)
        client.wait("menu item", "Hráči")

        client.type_into(client.wait("text", "Jméno"), "Nikdo")
        client.type_into(client.wait("password text", "Heslo"), "heslo")
        client.press(client.wait("push button", "Přihlásit se..."))
        client.wait("label", "Špatné jméno nebo heslo.", contains=True)

    def test_two_players_see_each_other_in_the_players_list(self):
        first = self.start_client("one")
        first.wait("label", "guest_1", contains=True)
        second = self.start_client("two")
        second.wait("label", "guest_2", contains=True)
        # The players list exposes its rows to a screen reader by their texts.
        second.wait("list item", "guest_1", contains=True, timeout=30)
        first.wait("list item", "guest_2", contains=True, timeout=30)
        # Every box a person types into is named, the new game's too.
        first.wait("text", "Název hry")


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)
