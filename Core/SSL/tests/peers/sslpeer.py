#!/usr/bin/env python3
"""A TLS server for the socket tests: sslpeer.py PORT CERT KEY.

Prints READY once it listens on 127.0.0.1:PORT. For each connection: the handshake, then
"bye" and the end of the connection without a TLS close notification, as some web
servers end a page.
"""
import socket
import ssl
import sys

port, cert, key = int(sys.argv[1]), sys.argv[2], sys.argv[3]
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", port))
listener.listen(8)
print("READY", flush=True)
while True:
    conn, _ = listener.accept()
    try:
        tls = context.wrap_socket(conn, server_side=True)
        tls.sendall(b"bye")
        tls.shutdown(socket.SHUT_RDWR)  # closes the TCP side only: no close_notify
        tls.close()
    except (ssl.SSLError, OSError):
        conn.close()
