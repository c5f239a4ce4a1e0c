#!/usr/bin/env python3
"""A TCP server for the socket tests: tcppeer.py PORT MODE [HEX].

Prints READY once it listens on 127.0.0.1:PORT, then serves each connection in a thread:
  echo   sends back what it receives, until the client closes
  send   sends the bytes HEX, then closes
  reset  reads one byte, then resets the connection (RST, no FIN)
  sink   reads until the client shuts down its side, then sends the byte count as text
"""
import socket
import struct
import sys
import threading


def serve(conn, mode, data):
    with conn:
        if mode == "echo":
            while True:
                chunk = conn.recv(65536)
                if not chunk:
                    break
                conn.sendall(chunk)
        elif mode == "send":
            conn.sendall(data)
            conn.shutdown(socket.SHUT_WR)
            conn.recv(1)
        elif mode == "reset":
            conn.recv(1)
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        elif mode == "sink":
            total = 0
            while True:
                chunk = conn.recv(1 << 20)
                if not chunk:
                    break
                total += len(chunk)
            conn.sendall(b"%d" % total)


def main():
    port, mode = int(sys.argv[1]), sys.argv[2]
    data = bytes.fromhex(sys.argv[3]) if len(sys.argv) > 3 else b""
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(64)
    print("READY", flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, mode, data), daemon=True).start()


if __name__ == "__main__":
    main()
