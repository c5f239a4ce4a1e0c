#!/usr/bin/env python3
"""Makes the TLS tests' keys and certificates with the openssl tool, in the current folder.

ca.pem        the test root (its key ca.key), trusted through SSL_CERT_FILE
good.pem      localhost and 127.0.0.1, serial 12 34 AB, valid 2024-01-01 .. 2050-01-02
other.pem     the same names under an unknown root (other-ca.pem)
wronghost.pem only other.example
expired.pem   valid in January 2020;  notyet.pem  valid from 2045
selfsigned.pem localhost, signed by its own key
signer.pem    a signing certificate (S/MIME) under ca.pem
Each X.pem has its key X.key and its DER X.der. Nothing here is committed.
"""
import subprocess


KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256"]


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def root(name, subject):
    openssl("req", "-x509", *KEY, "-nodes", "-keyout", name + ".key", "-out", name + ".pem",
            "-subj", subject, "-days", "3650", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")


CONFIG = """
[ca]
default_ca = test
[test]
database = index.txt
new_certs_dir = .
serial = serial
default_md = sha256
policy = anything
unique_subject = no
[anything]
commonName = supplied
[server]
basicConstraints = CA:FALSE
subjectAltName = @names
[names]
%s
[signer]
basicConstraints = CA:FALSE
keyUsage = digitalSignature
extendedKeyUsage = emailProtection
"""


def leaf(name, ca, subject, names, start, end, serial, extensions="server"):
    with open(name + ".cnf", "w") as f:
        f.write(CONFIG % "\n".join(names))
    open("index.txt", "w").close()
    with open("serial", "w") as f:
        f.write(serial + "\n")
    openssl("req", *KEY, "-nodes", "-keyout", name + ".key", "-out", name + ".csr",
            "-subj", subject)
    openssl("ca", "-batch", "-config", name + ".cnf", "-cert", ca + ".pem", "-keyfile", ca + ".key",
            "-in", name + ".csr", "-out", name + ".pem", "-startdate", start, "-enddate", end,
            "-extensions", extensions, "-notext")


LOCAL = ["DNS.1 = localhost", "IP.1 = 127.0.0.1"]

root("ca", "/CN=Qel Test CA")
root("other-ca", "/CN=Qel Unknown CA")
leaf("good", "ca", "/CN=localhost", LOCAL, "20240101000000Z", "20500102000000Z", "1234AB")
leaf("other", "other-ca", "/CN=localhost", LOCAL, "20240101000000Z", "20400101000000Z", "02")
leaf("wronghost", "ca", "/CN=other.example", ["DNS.1 = other.example"], "20240101000000Z",
     "20400101000000Z", "03")
leaf("expired", "ca", "/CN=localhost", LOCAL, "20200101000000Z", "20200201000000Z", "04")
leaf("notyet", "ca", "/CN=localhost", LOCAL, "20450101000000Z", "20460101000000Z", "05")
leaf("signer", "ca", "/CN=Qel Signer", ["DNS.1 = signer.example"], "20240101000000Z",
     "20400101000000Z", "06", "signer")
openssl("req", "-x509", *KEY, "-nodes", "-keyout", "selfsigned.key", "-out",
        "selfsigned.pem", "-subj", "/CN=localhost", "-days", "3650",
        "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1")
for name in ["good", "other", "wronghost", "expired", "notyet", "signer", "selfsigned", "ca"]:
    openssl("x509", "-in", name + ".pem", "-outform", "DER", "-out", name + ".der")
print("done")
