#!/usr/bin/env python3
"""Checks the walker's tables against a breadth-first walk of its own:
walkcheck.py DUMP SEED [CAFILE].

DUMP is the walker's table dump (tab-separated lines: "url NUMBER URL PARENT",
"finished URL OUTCOME NUMBER", "header TABLE TEXT...", "caption TEXT", "workrows NOW MOST").
This script walks the site from SEED itself with urllib: each URL once, the URLs of a 2xx
page found with a regular expression, the outcome of each request as the walker words it.
Requests end in any order in the walker, and URL numbers and parents follow that order;
so the walk is replayed in the walker's order of finished rows, numbering each new URL of
a 2xx page in page order, and the numbers and parents must come out as the walker's.
Prints what differs and exits 1, or prints a summary and exits 0.
"""
import re
import ssl
import sys
import urllib.error
import urllib.request

URL = re.compile(rb"https?://[.:0-9A-Za-z%/_]*")


def opener(cafile):
    context = ssl.create_default_context(cafile=cafile) if cafile else None
    return urllib.request.build_opener(urllib.request.HTTPSHandler(context=context))


def fetch(op, url):
    """The walker's outcome text and the body of a 2xx answer; (None, None) for an error."""
    try:
        with op.open(url, timeout=60) as r:
            body = r.read()
            return "%d %s (%d bytes)" % (r.status, r.reason, len(body)), body if 200 <= r.status < 300 else None
    except urllib.error.HTTPError as e:
        body = e.read()
        return "%d %s (%d bytes)" % (e.code, e.reason, len(body)), None
    except (urllib.error.URLError, OSError):
        return None, None


def walk(seed, cafile):
    """Every URL reachable from the seed: its outcome and the URLs its page names, in order."""
    op = opener(cafile)
    pages, queue = {}, [seed]
    while queue:
        url = queue.pop(0)
        outcome, body = fetch(op, url)
        links = [m.group().decode() for m in URL.finditer(body)] if body is not None else []
        pages[url] = (outcome, links, len(body) if body else 0)
        for u in links:
            if u not in pages and u not in queue:
                queue.append(u)
    return pages


def main():
    dump, seed = sys.argv[1], sys.argv[2]
    cafile = sys.argv[3] if len(sys.argv) > 3 else None
    rows, numbers, headers, caption, workrows = [], {}, {}, None, None
    with open(dump, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            t = line.split("\t")
            if t[0] == "finished":
                rows.append((t[1], t[2], int(t[3])))
            elif t[0] == "url":
                numbers[t[2]] = (int(t[1]), int(t[3]))
            elif t[0] == "header":
                headers[t[1]] = t[2:]
            elif t[0] == "caption":
                caption = t[1]
            elif t[0] == "workrows":
                workrows = (int(t[1]), int(t[2]))
    pages = walk(seed, cafile)
    errors = []

    def expect(what, got, want):
        if got != want:
            errors.append("%s: walker %r, expected %r" % (what, got, want))

    expect("finished URLs", sorted(r[0] for r in rows), sorted(pages))
    for url, outcome, number in rows:
        want = pages.get(url, ("?", [], 0))[0]
        if want is None:  # a failed request shows the request's error text
            if not outcome or re.match(r"\d{3} ", outcome):
                errors.append("%s: walker %r, expected an error text" % (url, outcome))
        else:
            expect(url, outcome, want)
    # The replay in the walker's order of finished rows.
    replay = {seed: (0, -1)}
    for url, outcome, number in rows:
        expect("number of " + url, number, replay.get(url, (None,))[0])
        if pages.get(url, (None,))[0] and re.match(r"2\d\d ", pages[url][0]):
            for u in pages[url][1]:
                if u not in replay:
                    replay[u] = (len(replay), number)
    expect("URL numbers and parents", numbers, replay)
    total = 0
    for url, outcome, number in rows:
        m = re.search(r"\((\d+) bytes\)$", outcome)
        total += int(m.group(1)) if m else 0
    expect("caption", caption, "%d URLs found" % len(pages))
    expect("finished header", headers.get("finished"), ["Finished (%d)" % len(rows), "Response (%d KB)" % (total >> 10)])
    work = headers.get("work", [])
    if len(work) != 2 or not re.fullmatch(r"URL \(\d+\)", work[0]) or work[1] != "Status":
        errors.append("work header %r" % work)
    expect("rows in work now and at most", workrows, (0, 60))
    for e in errors[:40]:
        print(e)
    if errors:
        print("%d differences" % len(errors))
        return 1
    print("%d URLs walked as the breadth-first walk has them, %d KB" % (len(rows), total >> 10))
    return 0


sys.exit(main())
