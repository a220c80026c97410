"""A person against the computer player, through the accessibility bus: the
computer's game found in the games list, the free seat taken, the start
ticked, and a careless game played (stones scattered along the top row)
until the computer makes five; the result is checked in the tracker's store."""

import os
import sqlite3
import sys
import unittest

from acceptance_test import Game
from atspi_session import SessionTest, wait_for
from game_ui_test import seat_button

WAITING = "Čeká se na souhlas obou hráčů"


def games_row(client, name):
    games = client.wait("list", "Dostupné hry")

    def row():
        for child in games:
            if child is not None and child.name.startswith(name + ", "):
                return child
        return None
    return wait_for(f"{name} in the games list", row, timeout=30)


class BotUiTest(SessionTest):
    tracker_options = ("--bots", "1")

    def test_a_careless_player_loses_to_the_computer(self):
        (eva,) = self.start_guests("eva")
        eva.press(games_row(eva, "Počítač"))
        game = Game(eva, "Nedostatek hráčů pro hru")
        eva.press(seat_button(eva, "kolečko"))
        game.wait_state(WAITING)
        eva.press(eva.wait("check box", "Chci začít hrát"))
        game.wait_state("Jste na tahu")

        # Eva moves first and never builds anything: every other cell of the
        # top row. The computer answers each move and wins.
        for column in range(0, 50, 2):
            wait_for("Eva's turn or the end", lambda: game.state.name in ("Jste na tahu", WAITING), 30)
            if game.state.name == WAITING:
                break
            game.move(0, column, "kolečko")
        wait_for("the end of the game", lambda: game.state.name == WAITING, 30)
        self.assertTrue(game.board.description.startswith("Poslední tah: křížek"), game.board.description)

        with sqlite3.connect(f"file:{os.path.join(self.folder, 'tracker.db')}?mode=ro", uri=True) as db:
            results = db.execute("SELECT CAST(crosses AS BLOB), CAST(outcome AS TEXT), CAST(reason AS TEXT)"
                                 " FROM results").fetchall()
        self.assertEqual(results, [("Počítač".encode("cp1250"), "X", "FIVE")])


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)
