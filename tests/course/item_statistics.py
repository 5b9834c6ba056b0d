"""The item statistics of a set of attempts, computed apart from the program for its tests.

Reads the file the test wrote: a line "key <id> <key>" per bank question, then a line
"attempt <points by answers>" followed by its answer lines as "<id> <letter>", "<id>" or "-", one a
line, and prints per question drawn: id, draws, right, facility, discrimination (SciPy's
point-biserial correlation of right/wrong with the points without this question) and the upper-lower
index, "nan" where there is none.
"""
import math
import sys

import numpy
from scipy.stats import pointbiserialr

keys = {}
attempts = []
with open(sys.argv[1], encoding="utf-8") as data:
    for raw in data:
        parts = raw.rstrip("\n").split(" ")
        if parts[0] == "key":
            keys[int(parts[1])] = parts[2] if len(parts) > 2 else ""
        elif parts[0] == "attempt":
            attempts.append([])
        else:
            line = parts
            if line == ["-"]:
                continue
            question = int(line[0])
            if question not in keys:
                continue
            letter = line[1] if len(line) > 1 else ""
            attempts[-1].append((question, letter == keys[question]))

points = [sum(right for _, right in lines) for lines in attempts]
n = len(attempts)
size = max(1, (27 * n + 50) // 100)
ordered = sorted(points)
lowest_top = ordered[n - size]
highest_bottom = ordered[size - 1]
split = lowest_top > highest_bottom

pairs = {}
groups = {}
for lines, total in zip(attempts, points):
    for question, right in lines:
        own = sum(r for q, r in lines if q == question)
        pairs.setdefault(question, []).append((1 if right else 0, total - own))
        top, bottom = groups.setdefault(question, ([], []))
        if split and total >= lowest_top:
            top.append(right)
        if split and total <= highest_bottom:
            bottom.append(right)

for question in sorted(pairs):
    x = numpy.array([p[0] for p in pairs[question]], dtype=float)
    y = numpy.array([p[1] for p in pairs[question]], dtype=float)
    draws = len(x)
    facility = x.mean() if draws >= 10 else math.nan
    if draws < 10 or x.std() == 0 or y.std() == 0:
        discrimination = math.nan
    else:
        discrimination = pointbiserialr(x, y).statistic
    top, bottom = groups[question]
    if draws < 10 or not top or not bottom:
        upper_lower = math.nan
    else:
        upper_lower = sum(top) / len(top) - sum(bottom) / len(bottom)
    print(question, draws, int(x.sum()), repr(facility), repr(discrimination), repr(upper_lower))
