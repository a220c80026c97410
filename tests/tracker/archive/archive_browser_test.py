"""The finished games' web pages in a real browser (headless Chromium driven
by Selenium): two players finish a game on a real tracker, and a third game
is left running; the list shows the finished one, its page replays it move
by move, and the stones and the result match the tracker's store.

   archive_browser_test.py TRACKER_PROGRAM
Exits 77 (skipped) when Chromium, its driver or Selenium is missing."""

import os
import re
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.parse
import urllib.request

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

CHROMIUM = shutil.which("chromium")
DRIVER = shutil.which("chromedriver")


def tag(key, value):
    return f"<{key}>{value}</{key}>"


def field(reply, key):
    found = re.search(f"<{key}>(.*?)</{key}>", reply, re.S)
    return found.group(1) if found else ""


class Player:
    """One side of the protocol, as populate_lobby.py speaks it."""

    def __init__(self, server):
        self.server = server
        reply = self.send("PRICHOD", tag("V1", 2) + tag("V2", 4) + tag("V3", 3), signed=False)
        self.name, self.token = field(reply, "UNM"), field(reply, "CSTR")

    def send(self, command, elements="", signed=True):
        record = tag("CO", command) + elements + tag("CHCK", "   ")
        if signed:
            record += tag("CST", self.token) + tag("UNM", self.name)
        url = self.server + "/tracker.php?REQUEST=" + urllib.parse.quote(record.encode("cp1250"), safe="")
        with urllib.request.urlopen(url, timeout=10) as answer:
            return answer.read().decode("cp1250")

    def game(self, game_id, **elements):
        extra = "".join(tag(key, value) for key, value in elements.items())
        return self.send("RFSHGAME1", tag("GAMEID", game_id) + tag("N", 0) + tag("Q", " ") + extra)


def position(x, y):
    return 1 + x + 50 * y


def start_game(noughts, crosses, name):
    game_id = field(noughts.send("CGAME", tag("NAZEV", name)), "GAMEID")
    noughts.game(game_id, SetMeAs="O")
    crosses.game(game_id, SetMeAs="X")
    noughts.game(game_id, START=1)
    crosses.game(game_id, START=1)
    return game_id


class ArchiveBrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="dorva-archive-")
        cls.database = os.path.join(cls.folder, "tracker.db")
        cls.log = open(os.path.join(cls.folder, "tracker.log"), "w")
        cls.tracker = subprocess.Popen([sys.argv[1], "--listen", "127.0.0.1:0", "--db", cls.database],
                                       stdout=subprocess.PIPE, stderr=cls.log, text=True)
        line = cls.tracker.stdout.readline().strip()
        assert line.startswith("listening on "), line
        cls.server = line[len("listening on "):]

        eva, jan = Player(cls.server), Player(cls.server)
        # A name with markup in it: the service keeps it as text.
        cls.game_id = start_game(eva, jan, "<i>Vecer</i>")
        for i in range(4):
            eva.game(cls.game_id, HRAJ=position(10 + i, 5))
            jan.game(cls.game_id, HRAJ=position(10 + i, 6))
        eva.game(cls.game_id, HRAJ=position(14, 5))
        cls.running_id = start_game(eva, jan, "Rozehrana")
        eva.game(cls.running_id, HRAJ=position(1, 1))

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1200,1000"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        cls.browser = webdriver.Chrome(service=Service(DRIVER), options=options)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.tracker.terminate()
        cls.tracker.wait(timeout=10)
        cls.log.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def stored_result(self):
        with sqlite3.connect(f"file:{self.database}?mode=ro", uri=True) as db:
            game_id, board, outcome, reason, moves = db.execute(
                "SELECT game_id, board, CAST(outcome AS TEXT), CAST(reason AS TEXT), moves FROM results").fetchone()
        return f"{game_id}-{board}", outcome, reason, list(struct.unpack(f"<{len(moves) // 4}i", moves))

    def wait_text(self, element_id, text):
        WebDriverWait(self.browser, 10).until(
            lambda b: b.find_element(By.ID, element_id).text == text,
            f"#{element_id} never read {text!r}")

    def pixel(self, x, y):
        return self.browser.execute_script(
            "return Array.from(document.getElementById('board').getContext('2d')"
            ".getImageData(arguments[0], arguments[1], 1, 1).data.slice(0, 3));", x, y)

    def test_a_finished_game_is_listed_replayed_and_matches_the_store(self):
        archive_id, outcome, reason, moves = self.stored_result()
        self.assertEqual((outcome, reason, len(moves)), ("O", "FIVE", 9))

        self.browser.get(self.server + "/games/")
        self.assertEqual(self.browser.title, "Odehrané partie")
        rows = self.browser.find_elements(By.CSS_SELECTOR, "tbody tr")
        self.assertEqual(len(rows), 1, "only the finished game")
        cells = [cell.text for cell in rows[0].find_elements(By.TAG_NAME, "td")]
        self.assertEqual(cells[0], "‹i›Vecer‹/i›")
        self.assertEqual(cells[3], "Vyhrála kolečka (pět v řadě)")
        self.assertEqual(cells[4], "9")
        self.assertEqual(self.browser.find_elements(By.TAG_NAME, "i"), [], "names are text, not markup")

        rows[0].find_element(By.TAG_NAME, "a").click()
        self.wait_text("counter", "Tah 9 z 9")
        self.assertTrue(self.browser.current_url.endswith("/games/" + archive_id))
        self.browser.find_element(By.ID, "first").click()
        self.wait_text("counter", "Tah 0 z 9")
        self.assertEqual(self.pixel(10 * 12 + 6, 5 * 12 + 3), [236, 232, 217], "an empty board")
        for step in range(1, 10):
            self.browser.find_element(By.ID, "next").click()
            self.wait_text("counter", f"Tah {step} z 9")

        # Every stone of the store on the board: noughts blue, crosses red.
        for i, stored in enumerate(moves):
            x, y = (stored - 1) % 50, (stored - 1) // 50
            colour = [0, 0, 255] if i % 2 == 0 else [255, 0, 0]
            ring_or_stroke = (x * 12 + 3, y * 12 + 6) if i % 2 == 0 else (x * 12 + 6, y * 12 + 6)
            self.assertEqual(self.pixel(*ring_or_stroke), colour, f"move {i + 1} at {x},{y}")
        items = [item.text for item in self.browser.find_elements(By.CSS_SELECTOR, "ol#moves li")]
        self.assertEqual(items[-1], "kolečko, řádek 6, sloupec 15")
        self.assertEqual(self.browser.find_element(By.CLASS_NAME, "result").text, "Vyhrála kolečka (pět v řadě)")
        self.assertEqual([e for e in self.browser.get_log("browser") if e["level"] == "SEVERE"], [],
                         "no script error and nothing the page policy refused")

    def test_exports_and_bad_ids(self):
        archive_id, _, _, moves = self.stored_result()
        with urllib.request.urlopen(f"{self.server}/games/{archive_id}.psq") as reply:
            lines = reply.read().decode().splitlines()
            self.assertEqual(reply.headers["X-Game-Status"], "finished")
        self.assertEqual(lines[0], "Piskvorky 50x30, 11:11, 0")
        self.assertEqual([tuple(map(int, line.split(",")[:2])) for line in lines[1:-1]],
                         [((m - 1) % 50 + 1, (m - 1) // 50 + 1) for m in moves])
        with urllib.request.urlopen(f"{self.server}/games/{self.running_id}-2.json") as reply:
            self.assertEqual(reply.headers["X-Game-Status"], "running")
            self.assertIn(b'"running":true', reply.read())
        for bad in ("abc", f"{self.game_id}-99", "1-2-3", f"{archive_id}.exe"):
            with self.assertRaises(urllib.error.HTTPError) as refused:
                urllib.request.urlopen(f"{self.server}/games/{bad}")
            self.assertEqual(refused.exception.code, 404, bad)

    def test_command_line_export(self):
        archive_id, _, _, _ = self.stored_result()
        with urllib.request.urlopen(f"{self.server}/games/{archive_id}.psq") as reply:
            served = reply.read().decode()
        one = subprocess.run([sys.argv[1], "export", "--game", archive_id, "--db", self.database],
                             capture_output=True, text=True, check=True)
        self.assertEqual(one.stdout, served)
        running = subprocess.run([sys.argv[1], "export", "--game", f"{self.running_id}-2", "--db", self.database],
                                 capture_output=True, text=True, check=True)
        self.assertIn("still running", running.stderr)
        self.assertEqual(len(running.stdout.splitlines()), 3, "the size line, one move, the end")
        out = os.path.join(self.folder, "export")
        subprocess.run([sys.argv[1], "export", "--since", "2000-01-01", "--out", out, "--db", self.database],
                       capture_output=True, check=True)
        self.assertEqual(os.listdir(out), [archive_id + ".psq"])
        later = os.path.join(self.folder, "later")
        subprocess.run([sys.argv[1], "export", "--since", "2999-01-01", "--out", later, "--db", self.database],
                       capture_output=True, check=True)
        self.assertEqual(os.listdir(later), [])
        unknown = subprocess.run([sys.argv[1], "export", "--game", "999-1", "--db", self.database],
                                 capture_output=True, text=True)
        self.assertEqual((unknown.returncode, unknown.stderr), (1, "tracker: no game 999-1\n"))


if __name__ == "__main__":
    if webdriver is None or CHROMIUM is None or DRIVER is None:
        print("skipped: Chromium, chromedriver or python3-selenium is missing (scripts/setup installs them)")
        sys.exit(77)
    result = unittest.main(argv=sys.argv[:1], exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)
