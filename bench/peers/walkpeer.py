#!/usr/bin/env python3
"""The walker as its user runs it, for the walker's benchmark: Sitewalker.exe under a Wine
prefix of its own (its own wineserver) on an X server of its own, the seed typed into the
prompt with xdotool.

  walkpeer.py walk EXE SEED
      Types SEED into the prompt and presses Enter; once the walker's window shows, rests
      the pointer on the rows of its work table and times the walk to its table dump
      (written once the queue is exhausted), sampling the client connections to the seed's
      port (ss) meanwhile. Prints "seconds S" (the walk), "finished N" (its rows of finished),
      "prompt S" (from Enter to the window), "connections N N ..." and "cpu PROGRAM
      WINESERVER" (core seconds of the walk).
  walkpeer.py wait EXE SECONDS
      Serves a seed page that links to 60 pages of a server that accepts connections and
      never answers; once all 60 wait, measures the processor time of the program and of
      its wineserver over SECONDS. Prints "cpu PROGRAM WINESERVER" as shares of a core and
      "waiting N" (the connections held).
Everything listens on 127.0.0.1 and ends with the script.
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools")
TICK = os.sysconf("SC_CLK_TCK")


def inside_own_display_and_wine():
    """Runs this script again under with-xvfb and with-own-wine, unless it already is."""
    if os.environ.get("WALKPEER_INSIDE"):
        return
    os.environ["WALKPEER_INSIDE"] = "1"
    argv = [os.path.join(TOOLS, "with-xvfb"), os.path.join(TOOLS, "with-own-wine"),
            sys.executable] + sys.argv
    sys.exit(subprocess.call(argv))


def prefix_processes(prefix):
    """The pids of the processes of a Wine prefix (those with it in their environment)."""
    mark = ("WINEPREFIX=" + prefix).encode()
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % name, "rb") as f:
                if mark in f.read().split(b"\0"):
                    pids.append(int(name))
        except OSError:
            pass
    return pids


def cpu_seconds(pid):
    """User and system time of a process and its ended children, in seconds."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return sum(int(x) for x in fields[11:15]) / TICK
    except OSError:
        return 0.0


def command_line(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""


class Program:
    """Sitewalker.exe in a folder of its own, with a q.ini of settings."""

    def __init__(self, exe, settings):
        self.dir = tempfile.mkdtemp(prefix="qel-walkpeer.")
        shutil.copy(exe, os.path.join(self.dir, "Sitewalker.exe"))
        self.wine_dir = subprocess.run(["winepath", "-w", self.dir], capture_output=True,
                                       text=True).stdout.strip()
        self.dump = os.path.join(self.dir, "tables.txt")
        settings = dict(settings, Sitewalker_TableDump=self.wine_dir + "\\tables.txt")
        with open(os.path.join(self.dir, "q.ini"), "w") as f:
            f.write("".join("%s=%s\r\n" % kv for kv in settings.items()))
        self.prefix = os.environ["QEL_WINEPREFIX"]
        self.proc = subprocess.Popen([os.path.join(TOOLS, "wine-run"), os.path.join(self.dir, "Sitewalker.exe")],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)

    def pids(self):
        """The program's process and its wineserver's."""
        program = server = None
        for pid in prefix_processes(self.prefix):
            line = command_line(pid)
            if "Sitewalker.exe" in line:
                program = pid
            elif "wineserver" in line:
                server = pid
        return program, server

    def window(self, name, seconds=60, poll=0.2):
        end = time.time() + seconds
        while time.time() < end:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                                 capture_output=True, text=True).stdout.split()
            if out:
                return out[0]
            if self.proc.poll() is not None:
                break
            time.sleep(poll)
        sys.exit("walkpeer: no window " + name)

    def enter_seed(self, seed):
        prompt = self.window("^Trailscout$")
        if subprocess.run(["xdotool", "windowactivate", "--sync", prompt], capture_output=True).returncode:
            subprocess.run(["xdotool", "windowfocus", "--sync", prompt], capture_output=True)
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "End"] + ["BackSpace"] * 60)
        subprocess.run(["xdotool", "type", "--delay", "10", seed])
        subprocess.run(["xdotool", "key", "Return"])


def client_connections(port):
    """Sockets connected or connecting to the port that the client still holds."""
    out = subprocess.run(["ss", "-Htn", "state", "syn-sent", "state", "established", "state", "close-wait",
                          "( dport = :%d )" % port], capture_output=True, text=True).stdout
    return sum(1 for line in out.splitlines() if line.strip())


def walk(exe, seed):
    port = int(re.match(r"https?://[^/:]+:(\d+)", seed).group(1))
    program = Program(exe, {"Sitewalker_Seed": seed})
    try:
        program.enter_seed(seed)
        entered = time.time()
        window = program.window("^Sitewalker$|URLs found$", 30, poll=0.005)
        start = time.time()
        pid, server = program.pids()
        cpu = (cpu_seconds(pid), cpu_seconds(server))
        # The pointer rests on the rows of work, as when the user watches the walk.
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                                  text=True).stdout
        g = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        if "WIDTH" in g:
            x = int(g["X"]) + int(g["WIDTH"]) * 180 // 680
            y = int(g["Y"]) + int(g["HEIGHT"]) * 200 // 508
            subprocess.run(["xdotool", "mousemove", str(x), str(y)])
        samples = []
        while not os.path.exists(program.dump):
            if program.proc.poll() is not None:
                sys.exit("walkpeer: the program ended during the walk")
            if time.time() - start > 280:
                sys.exit("walkpeer: the walk took too long")
            samples.append(client_connections(port))
            time.sleep(0.005)
        seconds = time.time() - start
        time.sleep(0.2)  # the dump is moved into place whole
        with open(program.dump, encoding="utf-8") as f:
            finished = sum(1 for line in f if line.startswith("finished\t"))
        used = (cpu_seconds(pid) - cpu[0], cpu_seconds(server) - cpu[1])
        print("seconds %.3f" % seconds)
        print("finished %d" % finished)
        print("prompt %.3f" % (start - entered))
        print("connections " + " ".join(str(c) for c in samples))
        print("cpu %.3f %.3f" % used)
        sys.stdout.flush()
    finally:
        program.close()


class SilentSite:
    """A seed page of 60 links on one port, and a port that accepts and never answers."""

    def __init__(self):
        self.silent = socket.socket()
        self.silent.bind(("127.0.0.1", 0))
        self.silent.listen(128)
        self.held = []
        self.seed = socket.socket()
        self.seed.bind(("127.0.0.1", 0))
        self.seed.listen(16)
        silent_port = self.silent.getsockname()[1]
        links = "".join('<a href="http://127.0.0.1:%d/w/%d.html">%d</a>\n' % (silent_port, i, i)
                        for i in range(60))
        self.page = ("<html><body>%s</body></html>\n" % links).encode()
        threading.Thread(target=self.hold, daemon=True).start()
        threading.Thread(target=self.answer, daemon=True).start()

    def url(self):
        return "http://127.0.0.1:%d/" % self.seed.getsockname()[1]

    def hold(self):
        while True:
            c, _ = self.silent.accept()
            self.held.append(c)

    def answer(self):
        while True:
            c, _ = self.seed.accept()
            data = b""
            while b"\r\n\r\n" not in data:
                more = c.recv(4096)
                if not more:
                    break
                data += more
            c.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                      b"Content-Length: %d\r\n\r\n" % len(self.page) + self.page)
            c.close()


def wait(exe, seconds):
    site = SilentSite()
    program = Program(exe, {"Sitewalker_Seed": site.url()})
    try:
        program.enter_seed(site.url())
        end = time.time() + 30
        while len(site.held) < 60 and time.time() < end:
            time.sleep(0.1)
        time.sleep(2)
        pid, server = program.pids()
        before = (cpu_seconds(pid), cpu_seconds(server), time.time())
        time.sleep(seconds)
        after = (cpu_seconds(pid), cpu_seconds(server), time.time())
        span = after[2] - before[2]
        print("cpu %.4f %.4f" % ((after[0] - before[0]) / span, (after[1] - before[1]) / span))
        print("waiting %d" % len(site.held))
        sys.stdout.flush()
    finally:
        program.close()


def main():
    inside_own_display_and_wine()
    if sys.argv[1] == "walk":
        walk(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "wait":
        wait(sys.argv[2], float(sys.argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
