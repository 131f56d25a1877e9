#!/usr/bin/env bash
# Test certificates, made at test time and never trusted outside a test namespace.
#   certificats.sh autorite DOSSIER          -> DOSSIER/ca.pem, DOSSIER/ca.key (a test CA)
#   certificats.sh serveur AUTORITE DOSSIER  -> DOSSIER/serveur.pem, DOSSIER/serveur.key, signed
#                                               by the CA in AUTORITE, for 127.0.0.1 and localhost
set -euo pipefail
umask 077

case "${1:-}" in
  autorite)
    d=$2
    mkdir -p "$d"
    openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
      -keyout "$d/ca.key" -out "$d/ca.pem" -days 2 -subj "/CN=SORVENIA test CA" \
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
      2>/dev/null
    chmod 644 "$d/ca.pem"
    ;;
  serveur)
    ca=$2 d=$3
    mkdir -p "$d"
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
      -keyout "$d/serveur.key" -out "$d/serveur.csr" -subj "/CN=127.0.0.1" 2>/dev/null
    printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
      "extendedKeyUsage=serverAuth" "subjectAltName=IP:127.0.0.1,DNS:localhost" >"$d/serveur.ext"
    openssl x509 -req -in "$d/serveur.csr" -CA "$ca/ca.pem" -CAkey "$ca/ca.key" -CAcreateserial \
      -CAserial "$d/ca.srl" -out "$d/serveur.pem" -days 2 -extfile "$d/serveur.ext" 2>/dev/null
    rm -f "$d/serveur.csr" "$d/serveur.ext" "$d/ca.srl"
    ;;
  *)
    echo "usage: certificats.sh autorite DOSSIER | serveur AUTORITE DOSSIER" >&2
    exit 2
    ;;
esac
