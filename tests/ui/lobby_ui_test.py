"""The lobby as a person meets it, driven through the accessibility bus."""

import sys
import unittest

from atspi_session import SessionTest, wait_for


class LobbyUiTest(SessionTest):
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
        first, second = self.start_guests("one", "two")
        # The players list exposes its rows to a screen reader by their texts.
        second.wait("list item", "guest_1", contains=True, timeout=30)
        first.wait("list item", "guest_2", contains=True, timeout=30)
        # Every box a person types into is named, the new game's too.
        first.wait("text", "Název hry")

    def test_a_guest_registers_through_the_registration_bar_and_signs_in(self):
        client = self.start_client("one")
        client.wait("label", "guest_1", contains=True)
        client.press(client.wait("link", "Zaregistrovat se"))
        # The sign-in bar gives way to the registration bar, whose boxes
        # now carry the names "Jméno" and "Heslo".
        client.wait("push button", "Pokračovat")
        client.type_into(client.wait("text", "Jméno"), "Vera_1")
        client.type_into(client.wait("password text", "Heslo"), "tajne-heslo")
        client.type_into(client.wait("password text", "Heslo znovu"), "tajne-heslo")
        client.press(client.wait("push button", "Pokračovat"))

        # Registered: the sign-in bar is back with the new name in its box.
        sign_in = client.wait("push button", "Přihlásit se...")
        name = client.wait("text", "Jméno")
        wait_for("the new name in the sign-in box", lambda: client.text_of(name) == "Vera_1")
        client.type_into(client.wait("password text", "Heslo"), "tajne-heslo")
        client.press(sign_in)
        client.wait("label", "Vera_1", contains=True)
        client.wait("push button", "Odhlásit se...")

    def test_a_created_game_appears_in_the_games_list_of_another_player(self):
        creator, other = self.start_guests("one", "two")
        self.create_game(creator, "Vecerni partie")
        # The row's name is its three lines: the game, the seats, whether it runs.
        row = other.wait("list item", "Vecerni_partie, ", contains=True, timeout=30)
        self.assertIn("NEHRAJE SE", row.name)
        creator.wait("list item", "Vecerni_partie, ", contains=True, timeout=30)


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)
