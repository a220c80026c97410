"""Private messages as a person with a screen reader meets them, driven
through the accessibility bus: a chat opened from the players list, a
message sent, and the other player reading it in their chat window."""

import sys
import unittest

from atspi_session import SessionTest


class ChatUiTest(SessionTest):
    def test_a_message_travels_from_the_players_list_to_the_other_chat_window(self):
        eva, jan = self.start_guests("eva", "jan")

        # Pressing a player's row is a click on its envelope: the chat opens.
        jan.press(jan.wait("list item", "guest_1", timeout=30))
        jan.type_into(jan.wait("text", "Zpráva"), "Ahoj Evo, dáme partii?")
        jan.press(jan.wait("push button", "Odeslat"))

        # Eva's chat button appears; the message waits in the window behind it.
        eva.press(eva.wait("push button", "guest_2", timeout=30))
        eva.wait("list item", "Ahoj Evo, dáme partii?", contains=True, timeout=30)
        # The sender's own window shows the line too, once the server took it.
        jan.wait("list item", "Ahoj Evo, dáme partii?", contains=True, timeout=30)


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)
