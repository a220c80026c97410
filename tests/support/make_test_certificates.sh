#!/bin/sh
# Makes the certificates of a TLS test in folder $1 with the openssl program:
#   ca.pem                  a certificate authority of the test
#   good.pem good.key       signed by it, for 127.0.0.1 and localhost
#   expired.pem expired.key signed by it, for the same names, expired a day ago
#   wronghost.pem ...key    signed by it, for another host name only
#   selfsigned.pem ...key   signed by itself, for 127.0.0.1 and localhost
# Elliptic-curve keys: made in milliseconds.
set -eu
out=$1
cd "$out"
key() { openssl ecparam -name prime256v1 -genkey -noout -out "$1.key" 2>/dev/null; }
names="subjectAltName=IP:127.0.0.1,DNS:localhost"

key ca
openssl req -x509 -new -key ca.key -subj "/O=dorva test/CN=dorva test CA" -days 2 -out ca.pem \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"

issue() {  # NAME SUBJECT-NAMES DAYS
  key "$1"
  openssl req -new -key "$1.key" -subj "/O=dorva test/CN=$1" -out "$1.csr"
  printf '%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$2" >"$1.ext"
  openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days "$3" \
    -extfile "$1.ext" -out "$1.pem" 2>/dev/null
  rm -f "$1.csr" "$1.ext"
}
issue good "$names" 2
# A validity that ended yesterday: it starts now and ends a day earlier.
issue expired "$names" -1
issue wronghost "subjectAltName=DNS:wrong-host.invalid" 2

key selfsigned
openssl req -x509 -new -key selfsigned.key -subj "/O=dorva test/CN=selfsigned" -days 2 \
  -addext "$names" -out selfsigned.pem
