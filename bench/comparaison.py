#!/usr/bin/env python3
"""The browser against the bare engine shell drawn the same way (GTK on cairo, no compositing),
in one sitting: the runs of the two alternate, so that what the machine does meanwhile weighs
on both. Prints, for one simple page, one heavy page and ten pages, launch -> loaded and the
memory (PSS of the whole tree, split per kind of process) of each, and our figure as a ratio
to the shell's.

  scripts/isole.sh python3 bench/comparaison.py [--runs 5] [--scenario simple --scenario dix]
      [--binaire build/sorvenia] [--coquille /usr/lib/x86_64-linux-gnu/webkitgtk-6.0/MiniBrowser]
"""
import argparse
import os
import shutil
import sys
import tempfile
import threading
from types import SimpleNamespace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demarrage import Serveur, environnement, mediane, une_course  # noqa: E402

SCENARIOS = {"simple": (1, False), "lourde": (1, True), "dix": (10, False)}
PARTS = ("UI", "web", "reseau", "autres")


def environnement_de(profil, coquille):
    if coquille:
        return environnement(profil, ["GSK_RENDERER=cairo", "WEBKIT_DISABLE_COMPOSITING_MODE=1"])
    return environnement(profil, ["SORVENIA_TRACE=1"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--scenario", action="append", choices=sorted(SCENARIOS))
    ap.add_argument("--repos", type=float, default=3.0)
    ap.add_argument("--binaire", default="build/sorvenia")
    ap.add_argument("--coquille", default="/usr/lib/x86_64-linux-gnu/webkitgtk-6.0/MiniBrowser")
    args = ap.parse_args()
    scenarios = args.scenario or ["simple", "lourde", "dix"]

    for nom in scenarios:
        pages, lourde = SCENARIOS[nom]
        serveur = Serveur(lourde)
        threading.Thread(target=serveur.serve_forever, daemon=True).start()
        profils = {}
        courses = {"nous": [], "coquille": []}
        try:
            navigateurs = {}
            for qui, binaire in (("nous", args.binaire), ("coquille", args.coquille)):
                profils[qui] = tempfile.mkdtemp(prefix="sorvenia-bench-", dir=os.path.expanduser("~/.cache"))
                navigateurs[qui] = (SimpleNamespace(session=0, pages=pages, binaire=binaire, repos=args.repos),
                                    environnement_de(profils[qui], qui == "coquille"))
            for qui, (a, env) in navigateurs.items():  # warm-up, not counted
                une_course(a, serveur, profils[qui], env, jusqua="bloqueur" if qui == "nous" else None)
            for _ in range(args.runs):
                for qui, (a, env) in navigateurs.items():
                    courses[qui].append(une_course(a, serveur, profils[qui], env))
        finally:
            serveur.shutdown()
            for p in profils.values():
                shutil.rmtree(p, ignore_errors=True)

        def temps(qui):
            return mediane([c[0] for c in courses[qui]])

        def memoire(qui, cle=None):
            return mediane([(c[1][cle] if cle else sum(c[1].values())) / 1024 for c in courses[qui]])

        def ratio(a, b):
            return "%.2f×" % (a / b) if a and b else "?"

        echecs = {q: sum(1 for c in courses[q] if c[0] is None) for q in courses}
        print("%s (%d page(s)%s), %d runs each, interleaved (failed: ours %d, shell %d)" % (
            nom, pages, ", heavy" if lourde else "", args.runs, echecs["nous"], echecs["coquille"]))
        print("  %-22s %10s %10s %8s" % ("", "ours", "shell", "ratio"))
        print("  %-22s %9.3fs %9.3fs %8s" % ("launch -> loaded", temps("nous"), temps("coquille"),
                                               ratio(temps("nous"), temps("coquille"))))
        for cle in PARTS:
            print("  %-22s %7.1fMiB %7.1fMiB %8s" % ("PSS " + cle, memoire("nous", cle), memoire("coquille", cle),
                                                   ratio(memoire("nous", cle), memoire("coquille", cle))))
        print("  %-22s %7.1fMiB %7.1fMiB %8s" % ("PSS total", memoire("nous"), memoire("coquille"),
                                               ratio(memoire("nous"), memoire("coquille"))))
        print("  web processes: ours %s, shell %s" % (mediane([c[2] for c in courses["nous"]]),
                                                     mediane([c[2] for c in courses["coquille"]])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
