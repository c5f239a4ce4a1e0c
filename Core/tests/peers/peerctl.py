#!/usr/bin/env python3
"""Runs the peers of a test program (servers and tools) on the host, outside Wine.

The test program starts it with the port of a loopback socket it listens on, then sends
one JSON request per line and reads one answer line:
  {"op": "dir"}                              -> ok <work folder>
  {"op": "run", "argv": [...]}               -> ok <exit code> <output in hex>
  {"op": "start", "argv": [...], "ready": s} -> ok <id> <port>   (once a line holds s)
  {"op": "stop", "id": n}                    -> ok
"{port}" in an argument becomes a free loopback port. Every command runs in the work
folder. When the connection ends (the test program exited or died), every server is
stopped and the folder removed.
"""
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import itertools
import threading


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Server:
    def __init__(self, argv, ready, cwd):
        self.port = free_port()
        argv = [a.replace("{port}", str(self.port)) for a in argv]
        self.proc = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        self.ready = ready
        self.output = []
        self.seen = threading.Event()
        threading.Thread(target=self.drain, daemon=True).start()

    def drain(self):  # reads all output, so that a chatty server never blocks
        for line in self.proc.stdout:
            text = line.decode(errors="replace")
            self.output.append(text)
            if self.ready in text:
                self.seen.set()
        self.seen.set()

    def stop(self):
        if self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.proc.wait()


def main():
    folder = tempfile.mkdtemp(prefix="qelpeers-")
    servers = {}
    numbers = itertools.count(1)
    control = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
    reader = control.makefile("rb")
    try:
        for line in reader:
            request = json.loads(line)
            op = request["op"]
            try:
                if op == "dir":
                    answer = "ok " + folder
                elif op == "run":
                    done = subprocess.run(request["argv"], cwd=folder, stdin=subprocess.DEVNULL,
                                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                          timeout=300)
                    answer = "ok %d %s" % (done.returncode, done.stdout.hex())
                elif op == "start":
                    server = Server(request["argv"], request["ready"], folder)
                    server.seen.wait(30)
                    if server.proc.poll() is not None or not server.seen.is_set():
                        server.stop()
                        answer = "error " + "".join(server.output).replace("\n", " | ")
                    else:
                        number = next(numbers)
                        servers[number] = server
                        answer = "ok %d %d" % (number, server.port)
                elif op == "stop":
                    server = servers.pop(request["id"], None)
                    if server:
                        server.stop()
                    answer = "ok"
                else:
                    answer = "error unknown op " + op
            except Exception as e:  # the test sees the failure; the controller goes on
                answer = "error %s" % e
            control.sendall((answer.replace("\n", " ") + "\n").encode())
    finally:
        for server in servers.values():
            server.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
