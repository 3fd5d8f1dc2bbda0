#!/usr/bin/env bash
# Makes the fake logger's TLS certificates: a test authority and the certificates the fake logger
# serves with (valid, expired, for another name, self-signed), all with one key. All but the one for
# another name name 127.0.0.1, localhost and logger.invalid (a name the tests reach through a
# proxy). The files are kept in the repository; run this only to make them anew (the valid ones
# last until 2125).
#     make-certificates.sh <folder>
set -euo pipefail
out="$(cd "${1:-$(dirname "$0")}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

openssl ecparam -name prime256v1 -genkey -noout -out authority-key.pem
openssl ecparam -name prime256v1 -genkey -noout -out key.pem

cat > authority.cnf <<CNF
[req]
distinguished_name = name
prompt = no
x509_extensions = authority
[name]
CN = Stelvane test authority
[authority]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
CNF
openssl req -new -x509 -key authority-key.pem -config authority.cnf -days 36500 -out authority.pem

mkdir -p issued
touch index.txt
echo 1000 > serial
# Signs a request for `names` (subjectAltName entries) from `start` to `end` (YYYYMMDDHHMMSSZ).
sign() {
    local file="$1" common="$2" names="$3" start="$4" end="$5"
    cat > "$file.cnf" <<CNF
[ca]
default_ca = authority
[authority]
database = index.txt
serial = serial
new_certs_dir = issued
default_md = sha256
policy = anything
unique_subject = no
copy_extensions = none
x509_extensions = leaf
[anything]
commonName = supplied
[leaf]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = $names
[req]
distinguished_name = name
prompt = no
[name]
CN = $common
CNF
    openssl req -new -key key.pem -config "$file.cnf" -out "$file.csr"
    openssl ca -batch -config "$file.cnf" -cert authority.pem -keyfile authority-key.pem -startdate "$start" \
        -enddate "$end" -notext -in "$file.csr" -out "$file.pem"
}
sign logger 127.0.0.1 "IP:127.0.0.1, DNS:localhost, DNS:logger.invalid" 20250101000000Z 21250101000000Z
sign expired 127.0.0.1 "IP:127.0.0.1, DNS:localhost, DNS:logger.invalid" 20000101000000Z 20010101000000Z
sign other-name other.invalid "DNS:other.invalid" 20250101000000Z 21250101000000Z

cat > self-signed.cnf <<CNF
[req]
distinguished_name = name
prompt = no
x509_extensions = leaf
[name]
CN = 127.0.0.1
[leaf]
basicConstraints = critical, CA:false
subjectAltName = IP:127.0.0.1, DNS:localhost, DNS:logger.invalid
CNF
openssl req -new -x509 -key key.pem -config self-signed.cnf -days 36500 -out self-signed.pem

cp authority.pem key.pem logger.pem expired.pem other-name.pem self-signed.pem "$out/"
