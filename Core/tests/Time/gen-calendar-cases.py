#!/usr/bin/python3
# Writes calendar facts as Python's datetime and dateutil give them, and the leap-second
# counts of tzdata's leap-seconds.list, for the date tests. Run by the build:
# gen-calendar-cases.py OUTPUT. Lines:
#   D year month day daynumber weekday(0 = Sunday) isoyear isoweek
#   E year month day          (Easter Sunday, dateutil's western method)
#   L year month count        (leap seconds counted for that month)
import datetime
import random
import sys

from dateutil.easter import easter

rng = random.Random(1150)
out = []
for y in range(1, 10000):
    days = [(1, 1), (1, 4), (2, 28), (3, 1), (12, 28), (12, 29), (12, 31)]
    if y % 4 == 0 and (y % 100 or y % 400 == 0):
        days.append((2, 29))
    m = rng.randint(1, 12)
    days.append((m, rng.randint(1, 28)))
    for m, d in days:
        t = datetime.date(y, m, d)
        iy, iw, _ = t.isocalendar()
        out.append('D %d %d %d %d %d %d %d' % (y, m, d, t.toordinal() + 365, (t.weekday() + 1) % 7, iy, iw))
    e = easter(y)
    out.append('E %d %d %d' % (y, e.month, e.day))

# leap-seconds.list: NTP seconds (from 1900) at which TAI - UTC takes a new value; each
# step after the first (10 s, 1972-01-01) is a second inserted at the end of the month
# before that date.
insertions = []
with open('/usr/share/zoneinfo/leap-seconds.list') as f:
    for line in f:
        if line.startswith('#') or not line.strip():
            continue
        ntp, tai = line.split()[:2]
        if int(tai) == 10:
            continue
        when = datetime.datetime(1900, 1, 1) + datetime.timedelta(seconds=int(ntp))
        prev = when - datetime.timedelta(days=1)
        insertions.append(prev.year * 12 + prev.month - 1)
for y in range(1968, 2101):
    for m in range(1, 13):
        k = y * 12 + m - 1
        out.append('L %d %d %d' % (y, m, sum(1 for i in insertions if i <= k)))

with open(sys.argv[1], 'w') as f:
    f.write('\n'.join(out) + '\n')
