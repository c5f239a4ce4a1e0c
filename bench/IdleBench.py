#!/usr/bin/env python3
"""Processor time of Sitewalker at rest, as its user leaves it: IdleBench.py BUILD.

The real program runs under a Wine prefix and an X server of its own, with the pointer
over its window: the seed prompt open with nothing typed, then the window after it walked
a small site that nginx serves on loopback, then the window while 30 requests wait on
connects that never complete (a server whose backlog is full), past their 20 s grace. Each
figure is the program's processes and the prefix's wineserver together over 10 s, in percent
of one core, beside Wine's notepad measured the same way in the same run.
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)
tools = os.path.join(root, "tools")
sys.path.insert(0, os.path.join(root, "Core", "tests", "peers"))
from peerctl import free_port  # noqa: E402
sys.path.insert(0, os.path.join(here, "peers"))
from walkpeer import command_line, prefix_processes  # noqa: E402
WINDOW = 10.0  # seconds measured
SETTLE = 3.0   # seconds left to a program after it showed its window


def own_display_and_prefix():
    # A private X server and Wine prefix: their wineserver serves this benchmark alone.
    if "QEL_WINEPREFIX" not in os.environ:
        os.execv("/bin/sh", ["sh", os.path.join(tools, "with-xvfb"), os.path.join(tools, "with-own-wine"),
                             sys.executable] + sys.argv)
    env = dict(os.environ, WINEPREFIX=os.environ["QEL_WINEPREFIX"], WINEARCH="win32",
               WINEDEBUG="-all", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    return env


def cpu_ns(pid):
    """The processor time of every thread of a process (nanoseconds, 0 once it is gone)."""
    total = 0
    try:
        for tid in os.listdir("/proc/%d/task" % pid):
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError):
                pass
    except OSError:
        pass
    return total


def prefix_pids(prefix, name):
    """The processes of this prefix whose command line names the program."""
    name = name.lower()
    found = []
    for pid in prefix_processes(prefix):
        cmd = command_line(pid).lower()
        if name in cmd and "start.exe" not in cmd:
            found.append(pid)
    return found


def shares(pids, seconds=WINDOW):
    """Percent of a core that each process uses over the window."""
    before = [cpu_ns(p) for p in pids]
    t = time.monotonic()
    time.sleep(seconds)
    elapsed = (time.monotonic() - t) * 1e9
    return [100.0 * (cpu_ns(p) - b) / elapsed for p, b in zip(pids, before)]


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True).stdout.strip()


def find_window(name, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ids = xdotool("search", "--onlyvisible", "--name", name).split()
        for w in ids:
            geometry = xdotool("getwindowgeometry", "--shell", w)
            if geometry:
                g = dict(line.split("=", 1) for line in geometry.splitlines() if "=" in line)
                return w, int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        time.sleep(0.3)
    sys.exit("IdleBench: no window named %r" % name)


def rest_pointer_on(window):
    w, x, y, cx, cy = window
    xdotool("windowactivate", "--sync", w)
    xdotool("mousemove", str(x + cx // 2), str(y + cy // 2))


def measure(env, server, program):
    """The program's processes and the wineserver, in percent of a core."""
    pids = prefix_pids(env["WINEPREFIX"], program)
    if not pids:
        sys.exit("IdleBench: %s does not run" % program)
    s = shares([server] + pids)
    return sum(s), sum(s[1:]), s[0]


def listen_stuck():
    """A listener whose backlog is full, and the connections that fill it: a connect to it
    neither succeeds nor fails for minutes."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    fill = []
    while len(fill) < 16:
        c = socket.socket()
        c.settimeout(0.5)
        fill.append(c)
        try:
            c.connect(listener.getsockname())
        except socket.timeout:
            return listener, fill
    sys.exit("IdleBench: the listener's backlog does not fill")


def main():
    env = own_display_and_prefix()
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    exe = os.path.join(build, "Sitewalker", "Sitewalker.exe")
    if not os.path.exists(exe):
        sys.exit("IdleBench: %s is not built" % exe)
    work = tempfile.mkdtemp(prefix="qel-idlebench.")
    server = subprocess.Popen(["wineserver", "-f", "-p"], env=env)
    started = []
    try:
        subprocess.run(["wine", "cmd", "/c", "exit"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)  # the prefix's services are up before any figure

        # The peer: Wine's notepad, its pointer resting on it.
        notepad = subprocess.Popen(["wine", "notepad"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        started.append(notepad)
        rest_pointer_on(find_window("Notepad$"))
        time.sleep(SETTLE)
        peer = measure(env, server.pid, "notepad.exe")
        subprocess.run(["wine", "taskkill", "/im", "notepad.exe", "/f"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        # The site: 60 pages over http on loopback.
        port = free_port()
        seed = "http://127.0.0.1:%d/" % port
        subprocess.run([sys.executable, os.path.join(root, "Sitewalker", "site", "makesite.py"),
                        os.path.join(work, "site", "html"), "60", seed.rstrip("/")], check=True)
        nginx = subprocess.Popen(["sh", os.path.join(root, "Sitewalker", "site", "serve"),
                                  os.path.join(work, "site"), str(port)],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started.append(nginx)
        shutil.copy(exe, os.path.join(work, "Sitewalker.exe"))
        winwork = subprocess.run(["winepath", "-w", work], env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True).stdout.strip()
        with open(os.path.join(work, "q.ini"), "w", newline="") as f:
            f.write("Sitewalker_Seed=%s\r\nSitewalker_TableDump=%s\\tables.txt\r\n" % (seed, winwork))
        walker = subprocess.Popen(["wine", os.path.join(work, "Sitewalker.exe")], env=env, cwd=work,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started.append(walker)
        prompt = find_window("^Trailscout$")
        rest_pointer_on(prompt)
        time.sleep(SETTLE)
        at_prompt = measure(env, server.pid, "Sitewalker.exe")

        xdotool("windowactivate", "--sync", prompt[0])
        xdotool("key", "Return")
        tables = os.path.join(work, "tables.txt")
        end = time.monotonic() + 300
        while not os.path.exists(tables) and time.monotonic() < end:
            time.sleep(0.2)
        if not os.path.exists(tables):
            sys.exit("IdleBench: the walk did not end")
        rows = sum(1 for line in open(tables, encoding="utf-8") if line.startswith("finished\t"))
        rest_pointer_on(find_window("URLs found$"))
        time.sleep(SETTLE)
        after_walk = measure(env, server.pid, "Sitewalker.exe")
        subprocess.run(["wine", "taskkill", "/im", "Sitewalker.exe", "/f"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        walker.wait()

        # Connects that never complete: a page of links to such a listener is the seed.
        stuck, fill = listen_stuck()
        with open(os.path.join(work, "site", "html", "stuck.html"), "w") as f:
            for i in range(30):
                f.write('<a href="http://127.0.0.1:%d/c%d">c</a>\n' % (stuck.getsockname()[1], i))
        with open(os.path.join(work, "q.ini"), "w", newline="") as f:
            f.write("Sitewalker_Seed=%sstuck.html\r\n" % seed)
        walker = subprocess.Popen(["wine", os.path.join(work, "Sitewalker.exe")], env=env, cwd=work,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started.append(walker)
        prompt = find_window("^Trailscout$")
        xdotool("windowactivate", "--sync", prompt[0])
        xdotool("key", "Return")
        rest_pointer_on(find_window("URLs found$"))
        time.sleep(25.0)  # past the grace of the connects
        stuck_connects = measure(env, server.pid, "Sitewalker.exe")

        def line(what, figures):
            ours, program, wineserver = figures
            ratio = "%.1fx" % (ours / peer[0]) if peer[0] > 0 else "(notepad used nothing measurable)"
            print("Idle CPU, %s: %.2f%% of a core (program %.2f%%, wineserver %.2f%%; goal at most 1%%); "
                  "Wine's notepad %.2f%% (%.2f%% + %.2f%%); ratio %s" % (what, ours, program, wineserver, peer[0],
                                                                       peer[1], peer[2], ratio))
        line("Sitewalker's seed prompt open", at_prompt)
        line("Sitewalker's window after a walk of %d URLs" % rows, after_walk)
        line("Sitewalker's window with 30 connects that never complete, past their grace", stuck_connects)
    finally:
        for p in reversed(started):
            p.kill()
            p.wait()
        subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


main()
