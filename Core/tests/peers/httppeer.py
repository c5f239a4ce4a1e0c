#!/usr/bin/env python3
"""A scripted HTTP server for the client tests: httppeer.py PORT FOLDER [CERT KEY].

Prints READY once it listens on 127.0.0.1:PORT, with TLS when given a certificate and key. Each connection is served in a thread: the
request head is read up to its empty line, then as many body bytes as its Content-Length
says, and the path chooses the answer:
  /echo...       200 with the request as received (head and body) as the body
  /raw/NAME      the bytes of FOLDER/NAME as they are (the whole answer), then close
  /hold          no answer: the connection stays open until the client closes it
  /form          the fields of the body (urlencoded or multipart/form-data, as python's
                 urllib.parse and email read them), one "name|filename|type|value" a line
  /digest?q=Q    digest authentication of user "user", password "secret" (RFC 2617, and
                 RFC 2069 when Q is "none"): a 401 challenge offering qop="Q" until the
                 Authorization checks out (python computes it), then 200 "ok";
                 a wrong answer gets 403
A CONNECT request (a tunnel through a proxy) is answered with the status line held in
FOLDER/tunnel-answer; after a 2xx one the bytes are relayed to the port of the request
target on 127.0.0.1.
A request target in absolute form (as sent to a proxy) is routed by its path. Every
request is appended to FOLDER/requests.log, each followed by a line "=====".
"""
import email
import hashlib
import os
import socket
import ssl
import sys
import threading
import urllib.parse
import urllib.request

FOLDER = "."
LOCK = threading.Lock()


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, rest = data.split(b"\r\n\r\n", 1)
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(rest) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        rest += chunk
    request = head + b"\r\n\r\n" + rest
    with LOCK, open(os.path.join(FOLDER, "requests.log"), "ab") as log:
        log.write(request + b"\n=====\n")
    return head, rest


def answer(conn, code, reason, body, fields=()):
    head = "HTTP/1.1 %d %s\r\nContent-Length: %d\r\nConnection: close\r\n" % (code, reason, len(body))
    for f in fields:
        head += f + "\r\n"
    conn.sendall(head.encode() + b"\r\n" + body)


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def digest(conn, method, target, query, fields):
    qop = urllib.parse.parse_qs(query).get("q", ["auth"])[0]
    realm, nonce, opaque = "qel", "dcd98b7102dd2f0e8b11d0f600bfb0c093", "5ccc069c403ebaf9f0171e9517f40e41"
    auth = fields.get("authorization", "")
    if not auth.startswith("Digest "):
        challenge = 'Digest realm="%s", nonce="%s", opaque="%s"' % (realm, nonce, opaque)
        if qop != "none":
            challenge += ', qop="%s"' % qop
        return answer(conn, 401, "Unauthorized", b"", ["WWW-Authenticate: " + challenge])
    p = urllib.request.parse_keqv_list(urllib.request.parse_http_list(auth[7:]))
    ha1 = md5("user:%s:secret" % realm)
    ha2 = md5("%s:%s" % (method, p.get("uri")))
    if qop == "none":
        expected = md5("%s:%s:%s" % (ha1, nonce, ha2))
        ok = "qop" not in p and "nc" not in p and "cnonce" not in p
    else:
        expected = md5("%s:%s:%s:%s:%s:%s" % (ha1, nonce, p.get("nc"), p.get("cnonce"), p.get("qop"), ha2))
        ok = p.get("qop") == "auth"
    ok = ok and p.get("uri") == target and p.get("response") == expected and p.get("opaque") == opaque
    if ok and p.get("username") == "user" and p.get("realm") == realm and p.get("nonce") == nonce:
        return answer(conn, 200, "OK", b"ok")
    return answer(conn, 403, "Forbidden", auth.encode())


def form(ctype, body):
    lines = []
    if ctype.startswith("multipart/"):
        message = email.message_from_bytes(b"Content-Type: " + ctype.encode() + b"\r\n\r\n" + body)
        for part in message.get_payload():
            name = part.get_param("name", header="content-disposition")
            lines.append("%s|%s|%s|%s" % (name, part.get_filename() or "", part.get_content_type(),
                                          part.get_payload(decode=True).decode("latin-1")))
    else:
        for name, value in urllib.parse.parse_qsl(body.decode("latin-1"), keep_blank_values=True):
            lines.append("%s|||%s" % (name, value))
    return "\n".join(lines).encode("latin-1")


def relay(a, b):
    try:
        while True:
            chunk = a.recv(65536)
            if not chunk:
                break
            b.sendall(chunk)
    except OSError:
        pass
    try:
        b.shutdown(socket.SHUT_WR)
    except OSError:
        pass


def serve(conn, tls):
    if tls:
        try:
            conn = tls.wrap_socket(conn, server_side=True)
        except (ssl.SSLError, OSError):
            return conn.close()
    with conn:
        request = read_request(conn)
        if not request:
            return
        head, body = request
        lines = head.decode("latin-1").split("\r\n")
        method, target, _ = (lines[0].split(" ") + ["", ""])[:3]
        fields = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            fields.setdefault(name.strip().lower(), value.strip())
        path, _, query = target.partition("?")
        if path.startswith("http://"):
            path = "/" + path[7:].partition("/")[2]
        if method == "CONNECT":
            return tunnel(conn, int(target.rpartition(":")[2]))
        if path.startswith("/echo"):
            answer(conn, 200, "OK", head + b"\r\n\r\n" + body, ["Content-Type: text/plain"])
        elif path.startswith("/raw/"):
            with open(os.path.join(FOLDER, os.path.basename(path)), "rb") as f:
                conn.sendall(f.read())
            conn.shutdown(socket.SHUT_WR)
            conn.recv(1)
        elif path == "/hold":
            conn.recv(1)
        elif path == "/digest":
            digest(conn, method, target, query, fields)
        elif path == "/form":
            answer(conn, 200, "OK", form(fields.get("content-type", ""), body))
        else:
            answer(conn, 404, "Not Found", b"")


def tunnel(conn, port):
    with open(os.path.join(FOLDER, "tunnel-answer"), "rb") as f:
        status = f.read().decode()
    conn.sendall(status.encode() + b"\r\n\r\n")
    if not status.split(" ")[1].startswith("2"):
        return
    with socket.create_connection(("127.0.0.1", port)) as server:
        t = threading.Thread(target=relay, args=(server, conn), daemon=True)
        t.start()
        relay(conn, server)
        t.join()


def main():
    global FOLDER
    port, FOLDER = int(sys.argv[1]), sys.argv[2]
    tls = None
    if len(sys.argv) > 4:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(sys.argv[3], sys.argv[4])
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(128)
    print("READY", flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, tls), daemon=True).start()


if __name__ == "__main__":
    main()
