"""Fills a local tracker with a few registered players and open games, as
other people would, so that a screenshot of the lobby shows its lists.
   populate_lobby.py http://127.0.0.1:PORT/tracker.php"""

import re
import sys
import urllib.parse
import urllib.request

SERVER = sys.argv[1]


def tag(key, value):
    return f"<{key}>{value}</{key}>"


def field(reply, key):
    found = re.search(f"<{key}>(.*?)</{key}>", reply, re.S)
    return found.group(1) if found else ""


class Player:
    def __init__(self):
        self.name = self.token = ""

    def send(self, command, elements="", signed=True):
        record = tag("CO", command) + elements + tag("CHCK", "   ")
        if signed:
            record += tag("CST", self.token) + tag("UNM", self.name)
        url = SERVER + "?REQUEST=" + urllib.parse.quote(record.encode("cp1250"), safe="")
        with urllib.request.urlopen(url, timeout=10) as answer:
            return answer.read().decode("cp1250")

    def enter_as(self, name, password, sex):
        reply = self.send("PRICHOD", tag("V1", 2) + tag("V2", 4) + tag("V3", 3), signed=False)
        self.name, self.token = field(reply, "UNM"), field(reply, "CSTR")
        self.send("REGISTRACE", tag("JMENO", name) + tag("PASSWORD", password) + tag("POHLAVI", sex) +
                  tag("EMAIL", ""))
        self.send("LOGIN", tag("JMENO", name) + tag("PASSWORD", password))
        self.name = name

    def create_game(self, title):
        return field(self.send("CGAME", tag("NAZEV", title)), "GAMEID")

    def sit(self, game, seat):
        self.send("RFSHGAME1", tag("GAMEID", game) + tag("N", 0) + tag("Q", " ") + tag("SetMeAs", seat))


players = []
for name, sex in [("Eva", "Z"), ("Jeník", "M"), ("Zdeňka", "Z"), ("Karel", "M"), ("Božena", "Z")]:
    player = Player()
    player.enter_as(name, "heslo-" + name, sex)
    players.append(player)

eva, jenik, zdenka, karel, _ = players
game = eva.create_game("Večerní_partie")
eva.sit(game, "O")
jenik.sit(game, "X")
for who, title in [(zdenka, "Pro_začátečníky"), (karel, "Turnaj")]:
    who.sit(who.create_game(title), "X")
