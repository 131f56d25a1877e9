#!/usr/bin/env python3
"""Signs an update manifest with an Ed25519 key file, through the openssl command.

  signer-manifeste.py --cle CLE.pem --nom NOM --version 2.1.0 --url URL --archive A.zip [--jours 30]
      writes the envelope the service serves (navigateur-linux.json) on standard output:
      the manifest built from the archive (its SHA-256 and size), valid for --jours days.
  signer-manifeste.py --cle CLE.pem --nom NOM --manifeste TEXTE.json
      signs that manifest's text as it is, byte for byte.
  signer-manifeste.py --cle CLE.pem --nom NOM --publique
      prints the key's line for data/cles-mise-a-jour.txt: "NOM BASE64".

A new key: openssl genpkey -algorithm ed25519 -out CLE.pem (kept offline, never in the repo).
"""
import argparse
import base64
import datetime
import hashlib
import json
import os
import subprocess
import sys
import tempfile


def openssl(*arguments, entree=None):
    return subprocess.run(["openssl", *arguments], input=entree, check=True, capture_output=True).stdout


def publique(cle):
    # The DER form of an Ed25519 public key ends with its 32 raw bytes.
    return base64.b64encode(openssl("pkey", "-in", cle, "-pubout", "-outform", "DER")[-32:]).decode()


def signer(cle, octets):
    with tempfile.NamedTemporaryFile(delete=False) as f:
        f.write(octets)
        nom = f.name
    try:
        return base64.b64encode(openssl("pkeyutl", "-sign", "-rawin", "-inkey", cle, "-in", nom)).decode()
    finally:
        os.unlink(nom)


def construire(arguments):
    h = hashlib.sha256()
    taille = 0
    with open(arguments.archive, "rb") as f:
        for morceau in iter(lambda: f.read(1 << 20), b""):
            h.update(morceau)
            taille += len(morceau)
    expire = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(days=arguments.jours)
    manifeste = {
        "version": arguments.version,
        "systeme": "linux",
        "url": arguments.url,
        "sha256": h.hexdigest(),
        "taille": taille,
        "expire": expire.strftime("%Y-%m-%dT%H:%M:%SZ"),
    }
    return json.dumps(manifeste, separators=(",", ":"), ensure_ascii=False)


def main():
    p = argparse.ArgumentParser(description="Signs a SORVENIA update manifest.")
    p.add_argument("--cle", required=True, help="the Ed25519 private key (PEM)")
    p.add_argument("--nom", required=True, help="the key's name in the built-in list")
    p.add_argument("--publique", action="store_true", help="print the key's line for the list")
    p.add_argument("--manifeste", help="a manifest's text to sign as it is")
    p.add_argument("--version")
    p.add_argument("--url", help="the archive's address, under the service's /telechargement/")
    p.add_argument("--archive", help="the archive file the manifest describes")
    p.add_argument("--jours", type=int, default=30, help="days the manifest is valid (30)")
    arguments = p.parse_args()
    if arguments.publique:
        print(arguments.nom, publique(arguments.cle))
        return 0
    if arguments.manifeste:
        with open(arguments.manifeste, "rb") as f:
            texte = f.read().decode("utf-8")
    elif arguments.version and arguments.url and arguments.archive:
        texte = construire(arguments)
    else:
        p.error("--manifeste, or --version, --url and --archive")
    enveloppe = {"manifeste": texte, "cle": arguments.nom, "signature": signer(arguments.cle, texte.encode("utf-8"))}
    json.dump(enveloppe, sys.stdout, ensure_ascii=False)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
