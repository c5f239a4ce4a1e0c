#!/usr/bin/env python3
"""Writes a site for the walker to walk: makesite.py FOLDER PAGES HTTP [HTTPS] [options].

HTTP and HTTPS are the bases of the site's absolute links ("http://127.0.0.1:8460"); the
same files are served under both, so each page has an http and an https address. The
seed is BASE/ (index.html, page 0). It links to pages 1..100 at once, so that more URLs
are queued than requests may run; page n links to pages 2n+1 and 2n+2 (every page is
reachable), to one page further on, and by turns to
  - its https twin (with HTTPS),
  - BASE/r/m and BASE/q/m, which the server redirects (301 to an absolute path, 302 to a
    relative one) to page m,
  - a missing page (404), a link with a query and a fragment (cut before '?' or '#'),
    a name with a hyphen (cut before it: another missing page), and a link in plain text.
Pages of 1000 bytes and more come gzip-encoded in chunks, smaller ones plain. Options:
  --refused URL   page 5 links to URL, where nothing listens
  --slow          page 9 links to BASE/slow/0.html, which the server sends slowly
Only loopback bases may be given: nothing links off the machine.
"""
import argparse
import os
import random

ap = argparse.ArgumentParser()
ap.add_argument("folder")
ap.add_argument("pages", type=int)
ap.add_argument("http")
ap.add_argument("https", nargs="?")
ap.add_argument("--refused")
ap.add_argument("--slow", action="store_true")
a = ap.parse_args()
for base in (a.http, a.https, a.refused):
    assert base is None or base.startswith(("http://127.", "https://127.")), base

n_pages = a.pages
rng = random.Random(20261227)
words = ["walk", "link", "page", "site", "seed", "path", "queue", "answer", "table", "window"]
os.makedirs(os.path.join(a.folder, "p"), exist_ok=True)
os.makedirs(os.path.join(a.folder, "slow"), exist_ok=True)


def page_url(m, base=None):
    return "%s/p/%d.html" % (base or a.http, m)


def links_of(n):
    if n == 0:
        out = [a.http + "/p/%d.html" % m for m in range(1, min(101, n_pages))]
        return out, []
    out = [page_url(m) for m in (2 * n + 1, 2 * n + 2) if m < n_pages]
    out.append(page_url((n * 37 + 11) % n_pages))
    text = []
    if a.https and n % 3 == 0:
        out.append(page_url(n, a.https))
    if n % 7 == 0:
        out.append("%s/r/%d" % (a.http, (n * 13 + 3) % n_pages))
    if n % 11 == 0:
        out.append("%s/q/%d" % (a.https or a.http, (n * 17 + 5) % n_pages))
    if n % 13 == 0:
        out.append("%s/missing/%d.html" % (a.http, n))
    if n % 4 == 1:
        out.append(page_url((n * 5 + 1) % n_pages) + "?from=%d#top" % n)
    if n % 17 == 2:
        out.append("%s/p/see-also-%d.html" % (a.http, n))
    if n % 6 == 4:
        text.append("See also %s for more." % page_url((n * 3) % n_pages))
    if n == 5 and a.refused:
        out.append(a.refused + "/")
    if n == 9 and a.slow:
        out.append(a.http + "/slow/0.html")
    return out, text


for n in range(n_pages):
    links, text = links_of(n)
    body = ['<a href="%s">%s</a>' % (u, u.rsplit("/", 1)[-1] or "here") for u in links]
    size = rng.choice([150, 600, 3000, 20000, 60000])
    filler = " ".join(rng.choice(words) for _ in range(size // 6))
    html = "<html><head><title>Page %d</title></head><body><h1>Page %d</h1>\n%s\n<p>%s</p>\n<p>%s</p></body></html>\n" % (
        n, n, "\n".join(body), " ".join(text), filler)
    name = "index.html" if n == 0 else os.path.join("p", "%d.html" % n)
    with open(os.path.join(a.folder, name), "w") as f:
        f.write(html)
    if n == 0:
        with open(os.path.join(a.folder, "p", "0.html"), "w") as f:
            f.write(html)
with open(os.path.join(a.folder, "slow", "0.html"), "w") as f:
    f.write("<html><body><h1>A slow page</h1><p>%s</p>%s</body></html>\n" % (
        "slow " * 1200, '<a href="%s">back</a>' % page_url(1)))
