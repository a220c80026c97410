"""A game as a person with a screen reader meets it, driven through the
accessibility bus: a game created, opened from the games list by a second
player, both seated, and the board read as a table without pixels."""

import sys
import unittest

import pyatspi

from atspi_session import SessionTest, wait_for


def seat_button(client, description):
    """The "Vybrat" of the seat the button's description names."""
    def find():
        def matches(node):
            try:
                return (node.getRoleName() == "push button" and node.name == "Vybrat"
                        and node.description == description
                        and node.getState().contains(pyatspi.STATE_SHOWING))
            except Exception:
                return False
        return pyatspi.findDescendant(client.app, matches)
    return wait_for(f"Vybrat ({description})", find, timeout=20)


class GameUiTest(SessionTest):
    def test_two_players_sit_down_and_read_the_board(self):
        eva, jan = self.start_guests("eva", "jan")
        self.create_game(eva, "Vodopád")
        board = eva.wait("table", "Hrací plocha", timeout=20)
        table = board.queryTable()
        self.assertEqual((table.nRows, table.nColumns), (30, 50))
        self.assertEqual(table.getAccessibleAt(0, 0).name, "prázdné, řádek 1, sloupec 1")

        # The second player opens the game from the games list by its row.
        jan.press(jan.wait("list item", "Vodopád", contains=True, timeout=30))
        jan.wait("table", "Hrací plocha", timeout=20)

        eva.press(seat_button(eva, "kolečko"))
        jan.wait("label", "guest_1", timeout=20)
        jan.press(seat_button(jan, "křížek"))
        for client in (eva, jan):
            client.wait("label", "Čeká se na souhlas obou hráčů", timeout=30)
            client.wait("check box", "Chci začít hrát")
        eva.wait("push button", "Uvolnit")


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)
