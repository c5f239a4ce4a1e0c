#!/usr/bin/env python3
# The expected calendar sheets of 1901-2399 from Python's datetime: per month the year, the
# month, the Monday-based weekday of the 1st, then the ISO week of the first cell of each of
# the six rows of a Monday-first sheet.
import datetime

out = []
for y in range(1901, 2400):
    for m in range(1, 13):
        first = datetime.date(y, m, 1)
        f = first.weekday()
        start = first - datetime.timedelta(days=f)
        weeks = [(start + datetime.timedelta(days=7 * r)).isocalendar()[1] for r in range(6)]
        out.append(" ".join(str(v) for v in [y, m, f] + weeks))
print("\n".join(out))
