#!/usr/bin/env python3
"""Tabs at scale: memory (PSS of the whole process tree) with N loaded tabs spread over K sites,
then once the hidden ones are unloaded, and the time to show an unloaded tab again.

Run it inside scripts/isole.sh (loopback only, own Xvfb and session bus), with xdotool:
  scripts/isole.sh python3 bench/onglets.py [--onglets 100] [--sites 10] [--runs 3]
      [--dechargement] [--partage oui|non] [--vagues] [--env NAME=VALUE] [--binaire build/sorvenia]

Sites are host names under ".localhost" (site0.localhost, site1.localhost, ...), which resolve
to loopback. With --dechargement the profile unloads hidden tabs after one minute, and the
script waits until the web processes of the hidden tabs have gone (at most 3 minutes), reads
the memory again, then presses Ctrl+1 (the first tab, unloaded) and times the key to that
page's load; a fresh load (Ctrl+L, an address of a page never opened, Return) is timed the
same way to compare.

--partage oui makes tabs of one site share web processes as when memory is short, --partage non
never (SORVENIA_PARTAGE_PROCESSUS=1 or 0); without it the browser follows the machine's memory.
--vagues opens one tab per site at a time, each wave once the last one has loaded, as tabs
opened one after another are: tabs opened in the same moment never share a process.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demarrage import Serveur, arreter, environnement, mediane, memoire  # noqa: E402


def adresse(serveur, n, sites):
    return "http://site%d.localhost:%d/page/%d" % (n % sites, serveur.server_address[1], n)


def attendre(condition, delai):
    fin = time.monotonic() + delai
    while time.monotonic() < fin:
        if condition():
            return True
        time.sleep(0.05)
    return False


def touches(env, *sequence):
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(sequence), env=env, check=False)


def charge(serveur, n):
    with serveur.verrou:
        return serveur.charges.get(str(n))


def une_course(args, serveur, env):
    with serveur.verrou:
        serveur.charges.clear()
        serveur.demandes.clear()
    adresses = [adresse(serveur, n, args.sites) for n in range(args.onglets)]
    vague = args.sites if args.vagues else args.onglets
    debut = time.monotonic()
    p = subprocess.Popen([args.binaire] + adresses[:vague], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, start_new_session=True)
    resultat = {}
    try:
        def jusqua(n):
            with serveur.verrou:
                return len(serveur.charges) >= n
        # Each wave from a second launch, which hands its addresses to the running browser.
        for n in range(vague, args.onglets, vague):
            if not attendre(lambda: jusqua(n), 300):
                break
            subprocess.run([args.binaire] + adresses[n:n + vague], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60)

        def toutes():
            return jusqua(args.onglets)
        if not attendre(toutes, 300):
            with serveur.verrou:
                manquent = sorted(set(map(str, range(args.onglets))) - set(serveur.charges), key=int)
            print("  not loaded after 300 s: %s" % " ".join(manquent), file=sys.stderr)
            return None
        resultat["chargees"] = time.monotonic() - debut
        time.sleep(args.repos)
        resultat["memoire"], resultat["processus"] = memoire(p.pid)
        if args.dechargement:
            # The active tab and the ones kept for sound etc. keep their process.
            def dechargees():
                return memoire(p.pid)[1] <= 2
            resultat["dechargees"] = attendre(dechargees, 180)
            time.sleep(args.repos)
            resultat["memoire_apres"], resultat["processus_apres"] = memoire(p.pid)
            with serveur.verrou:
                serveur.charges.pop("0", None)
            t = time.monotonic()
            touches(env, "ctrl+1")
            attendre(lambda: charge(serveur, 0) is not None, 30)
            resultat["retour"] = (charge(serveur, 0) or float("nan")) - t
            frais = args.onglets + 1
            t = time.monotonic()
            touches(env, "ctrl+l")
            subprocess.run(["xdotool", "type", "--delay", "0", adresse(serveur, frais, args.sites)], env=env)
            touches(env, "Return")
            attendre(lambda: charge(serveur, frais) is not None, 30)
            resultat["frais"] = (charge(serveur, frais) or float("nan")) - t
    finally:
        arreter(p)
    return resultat


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--onglets", type=int, default=100)
    ap.add_argument("--sites", type=int, default=10)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--repos", type=float, default=3.0)
    ap.add_argument("--dechargement", action="store_true")
    ap.add_argument("--binaire", default="build/sorvenia")
    ap.add_argument("--env", action="append", default=[])
    ap.add_argument("--partage", choices=("oui", "non"))
    ap.add_argument("--vagues", action="store_true")
    args = ap.parse_args()
    if args.partage:
        args.env.append("SORVENIA_PARTAGE_PROCESSUS=%d" % (args.partage == "oui"))

    serveur = Serveur(False)
    threading.Thread(target=serveur.serve_forever, daemon=True).start()
    profil = tempfile.mkdtemp(prefix="sorvenia-bench-", dir=os.path.expanduser("~/.cache"))
    env = environnement(profil, args.env)
    fichier = os.path.join(profil, "data", "SORVENIA Navigateur", "parametres.json")
    reglages = {"ReprendreSession": False}
    if args.dechargement:
        reglages["DechargementMinutes"] = 1
    courses = []
    try:
        for i in range(args.runs + 1):
            os.makedirs(os.path.dirname(fichier), exist_ok=True)
            with open(fichier, "w") as f:
                json.dump(reglages, f)
            r = une_course(args, serveur, env)
            if i > 0:  # the first one fills the caches, as a browser that ran before has
                courses.append(r)
    finally:
        shutil.rmtree(profil, ignore_errors=True)

    bonnes = [c for c in courses if c]
    print("tabs: %d over %d site(s)%s, %d runs (%d failed), env %s" % (
        args.onglets, args.sites, " in waves" if args.vagues else "", len(courses), len(courses) - len(bonnes), " ".join(args.env) or "defaults"))
    if not bonnes:
        return 1
    print("  launch -> all loaded  %.2f s" % mediane([c["chargees"] for c in bonnes]))
    for cle in ("UI", "web", "reseau", "autres"):
        print("  PSS %-17s %.1f MiB" % (cle, mediane([c["memoire"][cle] for c in bonnes]) / 1024))
    print("  PSS total             %.1f MiB (web processes: %s)" % (
        mediane([sum(c["memoire"].values()) for c in bonnes]) / 1024, mediane([c["processus"] for c in bonnes])))
    if args.dechargement:
        print("  unloaded in time      %d of %d" % (sum(1 for c in bonnes if c["dechargees"]), len(bonnes)))
        print("  PSS total, unloaded   %.1f MiB (web processes: %s)" % (
            mediane([sum(c["memoire_apres"].values()) for c in bonnes]) / 1024,
            mediane([c["processus_apres"] for c in bonnes])))
        print("  unloaded tab shown    %.3f s (a fresh load: %.3f s)" % (
            mediane([c["retour"] for c in bonnes]), mediane([c["frais"] for c in bonnes])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
