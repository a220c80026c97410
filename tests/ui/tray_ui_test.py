"""The tray icon under a window manager with a notification area: away mode
hides the window into the tray, the pop-up note comes up when the pointer
rests on the icon, and a double click brings the window back."""

import shutil
import subprocess
import sys
import unittest

from atspi_session import SessionTest, wait_for

CAPTION = "Dorvalky Redure 2.4.3"


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True).stdout.split()


def geometry(window):
    """(x, y, width, height) of an X window on the screen."""
    values = dict(line.split("=", 1) for line in
                  subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                 capture_output=True, text=True).stdout.split())
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))


@unittest.skipIf(shutil.which("icewm") is None, "needs a window manager with a notification area (icewm)")
class TrayUiTest(SessionTest):
    def setUp(self):
        self.manager = subprocess.Popen(["icewm"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the window manager", lambda: xdotool("search", "--class", "icewm"))
        super().setUp()

    def tearDown(self):
        super().tearDown()
        self.manager.terminate()
        self.manager.wait(timeout=10)

    def tray_icon(self, client):
        """The client's icon in the notification area: its small window."""
        for window in xdotool("search", "--onlyvisible", "--pid", str(client.process.pid)):
            x, y, width, height = geometry(window)
            if width <= 48 and height <= 48:
                return (x + width // 2, y + height // 2)
        return None

    def test_away_into_the_tray_the_note_and_back_with_a_double_click(self):
        client = self.start_client("one")
        client.wait("label", "guest_1", contains=True)
        icon = wait_for("the tray icon", lambda: self.tray_icon(client))

        window = xdotool("search", "--onlyvisible", "--pid", str(client.process.pid), "--name", CAPTION)[0]
        xdotool("windowminimize", window)
        wait_for("the window hidden in the tray", lambda: client.find("frame", CAPTION) is None)

        # Resting on the icon brings up the note with who is present and the mode.
        xdotool("mousemove", str(icon[0]), str(icon[1]))
        note = wait_for("the note", lambda: client.find("label", "AWAY mód", contains=True))
        self.assertIn("guest_1", note.name)
        client.wait("label", CAPTION)

        xdotool("click", "--repeat", "2", "--delay", "80", "1")
        client.wait("frame", CAPTION)
        xdotool("mousemove", "10", "10")
        wait_for("the note gone", lambda: client.find("label", "ONLINE mód", contains=True) is None)


if __name__ == "__main__":
    sys.exit(unittest.main())
