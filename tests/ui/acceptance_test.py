"""The whole system as two people meet it: a tracker and two real dorva
processes, each from its own program folder, driven through the
accessibility bus by the controls' names. Both register and sign in, one
creates a game, both take seats and agree, they play to five in a row on
the board read as a table, and one sends the other a private message. The
result is checked in both clients and in the tracker's store."""

import os
import sqlite3
import sys
import unittest

import pyatspi

from atspi_session import SessionTest, wait_for
from game_ui_test import seat_button

EVA, JAN = "Eva_Novak", "Jan_Dvorak"
PASSWORD = "tajne-heslo-1"
# Noughts move first: Eva fills row 6 from column 10 to 14; Jan answers on row 11.
EVA_MOVES = [(5, c) for c in range(9, 14)]
JAN_MOVES = [(10, c) for c in range(9, 13)]


def register_and_sign_in(client, name):
    client.press(client.wait("link", "Zaregistrovat se"))
    client.wait("push button", "Pokračovat")
    client.type_into(client.wait("text", "Jméno"), name)
    client.type_into(client.wait("password text", "Heslo"), PASSWORD)
    client.type_into(client.wait("password text", "Heslo znovu"), PASSWORD)
    client.press(client.wait("push button", "Pokračovat"))
    sign_in = client.wait("push button", "Přihlásit se...", timeout=30)
    client.type_into(client.wait("password text", "Heslo"), PASSWORD)
    client.press(sign_in)
    client.wait("push button", "Odhlásit se...", timeout=30)
    client.wait("label", name, contains=True)


def player_row(client, name):
    """The players list's row of `name` (a games list row names players too)."""
    players = client.wait("list", "Přítomní hráči")

    def row():
        for child in players:
            if child is not None and child.name.startswith(name):
                return child
        return None
    return wait_for(f"{name} in the players list", row, timeout=30)


def beside(control, role, name):
    """The nearest control of that role and name around `control`: the game
    window's chat has an "Odeslat" of its own."""
    node = control.parent
    while node is not None:
        found = pyatspi.findDescendant(node, lambda n: n.getRoleName() == role and n.name == name)
        if found is not None:
            return found
        node = node.parent
    raise AssertionError(f"no {role} {name!r} around {control.name!r}")


class Game:
    """One client's game window: its board table and its state line, found
    once (a search of the whole window walks all 1500 cells)."""

    def __init__(self, client, state_now):
        self.client = client
        self.board = client.wait("table", "Hrací plocha", timeout=30)
        self.table = self.board.queryTable()
        self.state = client.wait("label", state_now, timeout=30)

    def cell(self, row, column):
        return self.table.getAccessibleAt(row, column).name

    def wait_state(self, text, timeout=30):
        try:
            wait_for(f"state {text!r}", lambda: self.state.name == text, timeout)
        except AssertionError:
            box = self.client.find("check box", "Chci začít hrát")
            ticked = box is not None and box.getState().contains(pyatspi.STATE_CHECKED)
            raise AssertionError(
                f"waited for state {text!r}; it is {self.state.name!r}, the start box ticked: {ticked}") from None

    def move(self, row, column, symbol):
        self.wait_state("Jste na tahu")
        cell = self.table.getAccessibleAt(row, column)
        self.client.press(cell)
        wait_for(f"{symbol} at {row},{column}", lambda: self.cell(row, column).startswith(symbol), 30)


class AcceptanceTest(SessionTest):
    def test_two_people_register_play_to_five_and_write_to_each_other(self):
        eva = self.start_client("eva")
        eva.wait("label", "guest_1", contains=True)
        jan = self.start_client("jan")
        jan.wait("label", "guest_2", contains=True)
        register_and_sign_in(eva, EVA)
        register_and_sign_in(jan, JAN)

        # Eva opens a game; Jan finds it in the games list by its row.
        self.create_game(eva, "Finale")
        eva_game = Game(eva, "Nedostatek hráčů pro hru")
        jan.press(jan.wait("list item", "Finale, ", contains=True, timeout=30))
        jan_game = Game(jan, "Nedostatek hráčů pro hru")

        eva.press(seat_button(eva, "kolečko"))
        jan.wait("label", EVA, timeout=30)
        jan.press(seat_button(jan, "křížek"))
        for game in (eva_game, jan_game):
            game.wait_state("Čeká se na souhlas obou hráčů")
            game.client.press(game.client.wait("check box", "Chci začít hrát"))
        eva_game.wait_state("Jste na tahu")
        jan_game.wait_state("Na tahu je soupeř")

        for i, (row, column) in enumerate(EVA_MOVES):
            eva_game.move(row, column, "kolečko")
            if i < len(JAN_MOVES):
                jan_game.move(*JAN_MOVES[i], "křížek")

        # Both boards show the five, the last move announced; the game is
        # over and waits for a new agreement.
        last = "Poslední tah: kolečko, řádek 6, sloupec 14"
        for game in (eva_game, jan_game):
            wait_for("the winning move on both boards", lambda g=game: g.board.description == last, 30)
            for row, column in EVA_MOVES:
                self.assertEqual(game.cell(row, column), f"kolečko, řádek {row + 1}, sloupec {column + 1}")
            for row, column in JAN_MOVES:
                self.assertTrue(game.cell(row, column).startswith("křížek"))
            game.wait_state("Čeká se na souhlas obou hráčů")

        # A private message from the players list to the other chat window.
        jan.press(player_row(jan, EVA))
        box = jan.wait("text", "Zpráva")
        jan.type_into(box, "Gratuluji, odveta zítra?")
        jan.press(beside(box, "push button", "Odeslat"))
        eva.press(eva.wait("push button", JAN, timeout=30))
        eva.wait("list item", "Gratuluji, odveta zítra?", contains=True, timeout=30)

        # The tracker's store: both registered, the result kept, the ratings moved.
        with sqlite3.connect(f"file:{os.path.join(self.folder, 'tracker.db')}?mode=ro", uri=True) as db:
            users = dict(db.execute("SELECT CAST(name AS TEXT), rating FROM users"))
            results = db.execute(
                "SELECT CAST(noughts AS TEXT), CAST(crosses AS TEXT), CAST(outcome AS TEXT),"
                " CAST(reason AS TEXT) FROM results").fetchall()
        self.assertEqual(results, [(EVA, JAN, "O", "FIVE")])
        self.assertGreater(users[EVA], users[JAN])


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)
