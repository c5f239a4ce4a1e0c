#!/usr/bin/env python3
"""Writes the walked site of the HTTP client tests: makesite.py FOLDER BASE COUNT [plain].

Pages FOLDER/0.html .. COUNT-1.html. Page n links (as BASE/...) to the pages 2n+1 and 2n+2,
so that every page is reachable from page 0, and to a page further on; every fifth page
also links to its text twin FOLDER/n.txt, every seventh to BASE/r/m and every eleventh to
BASE/q/m, which the server redirects to page m. Sizes vary from a few hundred bytes to about
60 KB of text, so that some pages come plain and others gzip-encoded. With "plain" there
are no redirect links (for a server without the redirects).
"""
import os
import random
import sys

folder, base, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
redirects = sys.argv[4:] != ["plain"]
os.makedirs(folder, exist_ok=True)
rng = random.Random(20240101)
words = ["walk", "link", "page", "site", "the", "of", "a", "request", "answer", "chunk"]
for n in range(count):
    links = [m for m in (2 * n + 1, 2 * n + 2) if m < count]
    links.append((n * 37 + 11) % count)
    body = ['<a href="%s/%d.html">page %d</a>' % (base, m, m) for m in links]
    if n % 5 == 0:
        body.append('<a href="%s/%d.txt">text</a>' % (base, n))
        with open(os.path.join(folder, "%d.txt" % n), "w") as f:
            f.write("text twin of page %d\n" % n * (1 + n % 7))
    if n % 7 == 0 and redirects:
        body.append('<a href="%s/r/%d">moved</a>' % (base, (n * 13 + 3) % count))
    if n % 11 == 0 and redirects:
        body.append('<a href="%s/q/%d">found</a>' % (base, (n * 17 + 5) % count))
    size = rng.choice([200, 800, 3000, 20000, 60000])
    text = " ".join(rng.choice(words) for _ in range(size // 5))
    with open(os.path.join(folder, "%d.html" % n), "w") as f:
        f.write("<html><body><h1>Page %d</h1>\n%s\n<p>%s</p></body></html>\n" % (n, "\n".join(body), text))
