#!/usr/bin/env python3
"""How much one busy page slows down another tab of its site: with and without tabs sharing a
web process. A hidden tab runs a script that keeps its process busy 2 s at a time (a timer
that loops, as a heavy page's would); the shown tab, of the same site, hears clicks and the
wheel, and each event it hears reaches the server. The script clicks (or turns the wheel) over
the shown page and times the press to the server seeing the page's answer.

Run it inside scripts/isole.sh (loopback only, own Xvfb and session bus), with xdotool:
  scripts/isole.sh python3 bench/blocage.py [--partage oui|non] [--essais 12] [--runs 2]
      [--env NAME=VALUE] [--binaire build/sorvenia]

--partage oui makes the tabs share a process as when memory is short (SORVENIA_PARTAGE_PROCESSUS=1),
--partage non never (=0); without it the browser follows the machine's memory.
"""
import argparse
import http.server
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demarrage import arreter, environnement, mediane  # noqa: E402

OCCUPEE = """<!doctype html><meta charset="utf-8"><title>Occupée</title><p>Occupée.
<script>
function boucle() {
  const debut = performance.now();
  while (performance.now() - debut < 2000) {}
  setTimeout(boucle, 100);
}
addEventListener('load', () => { fetch('/charge?n=occupee'); setTimeout(boucle, 100); });
</script>"""

CALME = """<!doctype html><meta charset="utf-8"><title>Calme</title>
<body style="height:4000px"><h1>Calme</h1><script>
let n = 0;
for (const genre of ['mousedown', 'wheel'])
  addEventListener(genre, () => fetch('/vu?e=' + genre + '&n=' + (++n)), {passive: true});
addEventListener('load', () => fetch('/charge?n=calme'));
</script>"""


class Serveur(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self):
        super().__init__(("127.0.0.1", 0), Gestionnaire)
        self.charges = {}
        self.vus = []  # (monotonic time, event kind)
        self.verrou = threading.Lock()

    def adresse(self, chemin):
        return "http://site0.localhost:%d%s" % (self.server_address[1], chemin)


class Gestionnaire(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a):
        pass

    def do_GET(self):
        maintenant = time.monotonic()
        if self.path.startswith("/charge?n="):
            with self.server.verrou:
                self.server.charges.setdefault(self.path.split("=", 1)[1], maintenant)
            corps = b"ok"
        elif self.path.startswith("/vu?"):
            with self.server.verrou:
                self.server.vus.append((maintenant, self.path.split("e=", 1)[1].split("&", 1)[0]))
            corps = b"ok"
        elif self.path == "/occupee":
            corps = OCCUPEE.encode()
        elif self.path == "/calme":
            corps = CALME.encode()
        else:
            self.send_response(404)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(corps)))
        self.end_headers()
        self.wfile.write(corps)


def attendre(condition, delai):
    fin = time.monotonic() + delai
    while time.monotonic() < fin:
        if condition():
            return True
        time.sleep(0.005)
    return False


def une_course(args, serveur, env):
    with serveur.verrou:
        serveur.charges.clear()
        serveur.vus.clear()
    p = subprocess.Popen([args.binaire, serveur.adresse("/occupee")], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    temps = {"mousedown": [], "wheel": []}
    try:
        # The quiet tab once the busy one is in (tabs opened in the same moment never share),
        # from a second launch: it is then the tab shown.
        if not attendre(lambda: len(serveur.charges) >= 1, 60):
            return None
        subprocess.run([args.binaire, serveur.adresse("/calme")], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        if not attendre(lambda: len(serveur.charges) >= 2, 60):
            return None
        time.sleep(1.0)
        x, y = 640, 500  # over the page area of the 1280x820 window at the top left
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=env, check=False)
        for i in range(args.essais):
            for genre, bouton in (("mousedown", "1"), ("wheel", "5")):
                with serveur.verrou:
                    avant = len(serveur.vus)
                t = time.monotonic()
                subprocess.run(["xdotool", "click", bouton], env=env, check=False)
                if attendre(lambda: any(g == genre for _, g in serveur.vus[avant:]), 10):
                    with serveur.verrou:
                        arrivee = next(a for a, g in serveur.vus[avant:] if g == genre)
                    temps[genre].append(arrivee - t)
                else:
                    temps[genre].append(float("inf"))
                time.sleep(random.uniform(0.2, 0.9))  # land anywhere in the busy page's cycle
    finally:
        arreter(p)
    return temps


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--essais", type=int, default=12)
    ap.add_argument("--runs", type=int, default=2)
    ap.add_argument("--partage", choices=("oui", "non"))
    ap.add_argument("--binaire", default="build/sorvenia")
    ap.add_argument("--env", action="append", default=[])
    args = ap.parse_args()
    if args.partage:
        args.env.append("SORVENIA_PARTAGE_PROCESSUS=%d" % (args.partage == "oui"))

    serveur = Serveur()
    threading.Thread(target=serveur.serve_forever, daemon=True).start()
    profil = tempfile.mkdtemp(prefix="sorvenia-bench-", dir=os.path.expanduser("~/.cache"))
    env = environnement(profil, args.env)
    fichier = os.path.join(profil, "data", "SORVENIA Navigateur", "parametres.json")
    os.makedirs(os.path.dirname(fichier), exist_ok=True)
    with open(fichier, "w") as f:
        f.write('{"ReprendreSession": false}')
    tous = {"mousedown": [], "wheel": []}
    echecs = 0
    try:
        for _ in range(args.runs):
            r = une_course(args, serveur, env)
            if not r:
                echecs += 1
                continue
            for k, v in r.items():
                tous[k].extend(v)
    finally:
        shutil.rmtree(profil, ignore_errors=True)

    print("busy tab beside a tab of its site, %d runs (%d failed), env %s" % (
        args.runs, echecs, " ".join(args.env) or "defaults"))
    for genre, nom in (("mousedown", "click"), ("wheel", "wheel")):
        v = sorted(tous[genre])
        if not v:
            continue
        p90 = v[min(len(v) - 1, int(len(v) * 0.9))]
        print("  %-5s -> page  median %7.1f ms  p90 %7.1f ms  max %7.1f ms  (%d presses)" % (
            nom, mediane(v) * 1000, p90 * 1000, v[-1] * 1000, len(v)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
