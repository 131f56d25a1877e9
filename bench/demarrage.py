#!/usr/bin/env python3
"""Start-up benchmark of the browser: launch -> page(s) loaded, the start-up trace's steps,
and memory (PSS of the whole process tree) once loaded.

Run it inside scripts/isole.sh (loopback only, own Xvfb and session bus):
  scripts/isole.sh python3 bench/demarrage.py [--runs 7] [--pages 1] [--lourde] [--binaire build/sorvenia]
                                              [--boucle] [--frais]

One throwaway profile per series (one warm-up run, not counted, that lasts until the blocker's
lists are compiled, then --runs measured runs, so caches are warm as a user's are). Each page's load handler calls back the local server; the
browser is started with SORVENIA_TRACE=1 and its trace lines are collected. The renderer
variables isole.sh sets for the tests are removed, so the browser runs with its defaults;
--env NAME=VALUE adds one (e.g. GSK_RENDERER=cairo) to compare.
"""
import argparse
import http.server
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PAGE = """<!doctype html><meta charset="utf-8"><title>Page {n}</title>
<body><h1>Page {n}</h1><p>{texte}</p>
<script>addEventListener('load', () => fetch('/charge?n={n}'));</script>"""


class Serveur(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, lourde):
        super().__init__(("127.0.0.1", 0), Gestionnaire)
        self.lourde = lourde
        self.charges = {}
        self.demandes = {}
        self.verrou = threading.Lock()

    def adresse(self, n):
        return "http://127.0.0.1:%d/page/%d" % (self.server_address[1], n)


class Gestionnaire(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a):
        pass

    def do_GET(self):
        if self.path.startswith("/charge?n="):
            with self.server.verrou:
                self.server.charges.setdefault(self.path.split("=", 1)[1], time.monotonic())
            corps = b"ok"
        elif self.path.startswith("/page/"):
            n = self.path.rsplit("/", 1)[1]
            with self.server.verrou:
                self.server.demandes.setdefault(n, time.monotonic())
            texte = " ".join("cellule %d" % i for i in range(20000)) if self.server.lourde else "Bonjour."
            corps = PAGE.format(n=n, texte=texte).encode()
        else:
            self.send_response(404)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(corps)))
        self.end_headers()
        self.wfile.write(corps)


def session_pids(sid):
    pids = []
    for d in os.listdir("/proc"):
        if not d.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % d) as f:
                s = f.read()
        except OSError:
            continue
        rest = s[s.rindex(")") + 2:].split()
        if int(rest[3]) == sid:
            pids.append((int(d), s[s.index("(") + 1:s.rindex(")")]))
    return pids


def pss_kib(pid):
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for ligne in f:
                if ligne.startswith("Pss:"):
                    return int(ligne.split()[1])
    except OSError:
        pass
    return 0


def environnement(profil, ajouts=()):
    """This process's environment for a browser on the throwaway profile `profil`: the renderer
    variables isole.sh sets for the tests removed, so it runs with its defaults, then each
    NAME=VALUE of `ajouts`."""
    env = dict(os.environ)
    for nom in ("WEBKIT_DISABLE_COMPOSITING_MODE", "GSK_RENDERER", "NO_AT_BRIDGE"):
        env.pop(nom, None)
    for kv in ajouts:
        nom, _, valeur = kv.partition("=")
        env[nom] = valeur
    env.update(XDG_CONFIG_HOME=profil + "/config", XDG_DATA_HOME=profil + "/data",
               XDG_CACHE_HOME=profil + "/cache", XDG_STATE_HOME=profil + "/state")
    return env


def memoire(racine):
    """PSS in KiB of the browser started as `racine` and of what its session holds, per kind
    of process, and how many web processes there are."""
    parts = {"UI": 0, "web": 0, "reseau": 0, "autres": 0}
    nweb = 0
    for pid, nom in session_pids(racine):
        k = pss_kib(pid)
        if pid == racine:
            parts["UI"] += k
        elif nom.startswith("WebKitWebProces"):
            parts["web"] += k
            nweb += 1
        elif nom.startswith("WebKitNetworkPr"):
            parts["reseau"] += k
        else:
            parts["autres"] += k
    return parts, nweb


def arreter(p):
    """Ends the browser started as `p` (its own session) and every process of that session."""
    try:
        os.killpg(p.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    p.wait()


def une_course(args, serveur, profil, env, attente=60, jusqua=None):
    with serveur.verrou:
        serveur.charges.clear()
        serveur.demandes.clear()
    # A restored session opens only its active tab: no address on the command line then.
    adresses = [] if args.session else [serveur.adresse(n) for n in range(args.pages)]
    attendues = 1 if args.session else args.pages
    debut = time.monotonic()
    p = subprocess.Popen([args.binaire] + adresses, env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, start_new_session=True)
    traces = []
    arrets = []  # (end, length) of each main-loop stall once the loop runs, s
    avant_boucle = []  # from main() to the loop's first turn, s

    def lire():
        for ligne in p.stderr:
            m = re.match(r"sorvenia trace:\s+([\d.]+) ms (.*)", ligne)
            if m:
                a = re.match(r"boucle arrêtée ([\d.]+) ms", m.group(2))
                premier = re.match(r"boucle : premier tour après ([\d.]+) ms", m.group(2))
                if premier:
                    avant_boucle.append(float(premier.group(1)) / 1000)
                elif a:
                    arrets.append((float(m.group(1)) / 1000, float(a.group(1)) / 1000))
                else:
                    traces.append((m.group(2).strip(), float(m.group(1)) / 1000))
    lecteur = threading.Thread(target=lire, daemon=True)
    lecteur.start()
    fin = None
    while time.monotonic() - debut < attente:
        with serveur.verrou:
            if len(serveur.charges) >= attendues:
                fin = max(serveur.charges.values()) - debut
                break
        time.sleep(0.01)
    time.sleep(args.repos)
    # The warm-up lets the blocker's lists reach the store, as a browser that ran before has.
    while jusqua and traces and time.monotonic() - debut < attente and not any(n.startswith(jusqua) for n, _ in traces):
        time.sleep(0.1)
    parts, nweb = memoire(p.pid)
    arreter(p)
    lecteur.join(2)
    # Each stall with the last step marked before it began (the start-up's first one runs
    # from main() to the loop's first turn).
    etapes = sorted(traces, key=lambda e: e[1])
    arrets = [(duree, ([n for n, t in etapes if t <= fin_arret - duree] or ["main"])[-1])
              for fin_arret, duree in arrets]
    traces = dict(traces)
    with serveur.verrou:
        if serveur.demandes:
            traces["(page demandée au serveur)"] = min(serveur.demandes.values()) - debut
    return fin, parts, nweb, traces, arrets, (avant_boucle or [None])[0]


def mediane(valeurs):
    valeurs = [v for v in valeurs if v is not None]
    return statistics.median(valeurs) if valeurs else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--pages", type=int, default=1)
    ap.add_argument("--lourde", action="store_true")
    ap.add_argument("--repos", type=float, default=3.0, help="s from the last load to the memory reading")
    ap.add_argument("--binaire", default="build/sorvenia")
    ap.add_argument("--env", action="append", default=[])
    ap.add_argument("--reglage", action="append", default=[], help="KEY=JSON written in the profile's settings first")
    ap.add_argument("--session", type=int, default=0, help="start on a saved session of this many tabs, the last one active")
    ap.add_argument("--boucle", action="store_true", help="measure the main loop's stalls (SORVENIA_TRACE_BOUCLE)")
    ap.add_argument("--frais", action="store_true", help="every run on a fresh profile, no warm-up")
    args = ap.parse_args()

    serveur = Serveur(args.lourde)
    threading.Thread(target=serveur.serve_forever, daemon=True).start()
    profil = tempfile.mkdtemp(prefix="sorvenia-bench-", dir=os.path.expanduser("~/.cache"))
    env = environnement(profil, args.env)
    if args.boucle:
        env["SORVENIA_TRACE_BOUCLE"] = "1"
    env["SORVENIA_TRACE"] = "1"
    reglages = {k: json.loads(v) for k, _, v in (r.partition("=") for r in args.reglage)}
    if args.session:
        reglages["Session"] = [{"Url": serveur.adresse(n), "Titre": "Page %d" % n} for n in range(args.session)]
        reglages["SessionActif"] = args.session - 1
        reglages["ReprendreSession"] = True
    fichier = os.path.join(profil, "data", "SORVENIA Navigateur", "parametres.json")

    def poser_reglages():
        # Before each run: the browser saves its own session when it quits, and it is killed
        # here, but the warm-up may have saved one.
        if reglages:
            os.makedirs(os.path.dirname(fichier), exist_ok=True)
            with open(fichier, "w") as f:
                json.dump(reglages, f)
    try:
        poser_reglages()
        if not args.frais:
            une_course(args, serveur, profil, env, jusqua="bloqueur")  # warm-up: a fresh profile
        courses = []
        for _ in range(args.runs):
            if args.frais:
                for sous in ("config", "data", "cache", "state"):
                    shutil.rmtree(os.path.join(profil, sous), ignore_errors=True)
            poser_reglages()
            courses.append(une_course(args, serveur, profil, env))
    finally:
        shutil.rmtree(profil, ignore_errors=True)

    rates = sum(1 for c in courses if c[0] is None)
    print("start-up: %s%s%s, %d runs (%d failed), env %s%s" %
          ("a saved session of %d tabs" % args.session if args.session else "%d page(s)" % args.pages,
           ", fresh profile each run" if args.frais else "",
           " (heavy)" if args.lourde else "", len(courses), rates, " ".join(args.env) or "defaults",
            ", settings " + " ".join(args.reglage) if args.reglage else ""))
    print("  launch -> loaded     %.3f s (min %.3f, max %.3f)" % (
        mediane([c[0] for c in courses]), min(c[0] for c in courses if c[0]), max(c[0] for c in courses if c[0])))
    etapes = []
    for c in courses:
        for nom in c[3]:
            if nom not in etapes:
                etapes.append(nom)
    for nom in sorted(etapes, key=lambda n: mediane([c[3].get(n) for c in courses]) or 0):
        print("  %-28s %.3f s" % (nom, mediane([c[3].get(nom) for c in courses])))
    if args.boucle:
        plus_longs = [max(c[4], default=(0, "")) for c in courses]
        print("  main() -> loop's first turn %.1f ms median" % (1000 * (mediane([c[5] for c in courses]) or 0)))
        print("  longest main-loop stall once running %.1f ms median, %.1f ms max" % (
            1000 * mediane([a[0] for a in plus_longs]), 1000 * max(a[0] for a in plus_longs)))
        # Every stall of 16 ms or more, by the step it followed: the longest, and in how many runs.
        par_etape = {}
        for c in courses:
            for duree, etape in c[4]:
                if duree >= 0.016:
                    par_etape.setdefault(etape, []).append(duree)
        for etape, durees in sorted(par_etape.items(), key=lambda e: -max(e[1])):
            print("    stall >= 16 ms after %-28s %3d time(s), longest %.1f ms" % (etape, len(durees), 1000 * max(durees)))
    for cle in ("UI", "web", "reseau", "autres"):
        print("  PSS %-16s %.1f MiB" % (cle, mediane([c[1][cle] for c in courses]) / 1024))
    print("  PSS total            %.1f MiB (web processes: %s)" % (
        mediane([sum(c[1].values()) for c in courses]) / 1024, mediane([c[2] for c in courses])))


if __name__ == "__main__":
    sys.exit(main())
