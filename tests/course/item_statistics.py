"""The item statistics of a set of attempts, computed apart from the program for its tests.

Reads the file the test wrote: a line "key <id> <key>" per bank question, then a line
"attempt <points by answers>" followed by its answer lines as "<id> <letter>", "<id>" or "-", one a
line, and prints per question drawn: id, draws, right, facility, discrimination (SciPy's
point-biserial correlation of right/wrong with the points without this question) and the upper-lower
index, "nan" where there is none; then the discriminative efficiency (the upper-lower index over the
one the same right answers would give if they fell to the top group first, then the middle, then the
bottom) and per letter A to E its share of the draws, the mean rest score of those who chose it and
SciPy's point-biserial correlation of choosing it with the rest score. A last line "whole" gives the
test's alpha for 40-question forms, its error of measurement and SciPy's skewness and excess kurtosis
with bias=False of the stored points.
"""
import math
import sys

import numpy
from scipy.stats import kurtosis, pointbiserialr, skew

keys = {}
attempts = []
stored = []
with open(sys.argv[1], encoding="utf-8") as data:
    for raw in data:
        parts = raw.rstrip("\n").split(" ")
        if parts[0] == "key":
            keys[int(parts[1])] = parts[2] if len(parts) > 2 else ""
        elif parts[0] == "attempt":
            attempts.append([])
            stored.append(float(parts[1]))
        else:
            line = parts
            if line == ["-"]:
                continue
            question = int(line[0])
            if question not in keys:
                continue
            letter = line[1] if len(line) > 1 else ""
            attempts[-1].append((question, letter == keys[question], letter))

points = [sum(right for _, right, _ in lines) for lines in attempts]
n = len(attempts)
size = max(1, (27 * n + 50) // 100)
ordered = sorted(points)
lowest_top = ordered[n - size]
highest_bottom = ordered[size - 1]
split = lowest_top > highest_bottom

pairs = {}
groups = {}
ranks = {}
for lines, total in zip(attempts, points):
    for question, right, letter in lines:
        own = sum(r for q, r, _ in lines if q == question)
        pairs.setdefault(question, []).append((1 if right else 0, total - own, letter))
        top, bottom = groups.setdefault(question, ([], []))
        ranks.setdefault(question, []).append(
            0 if split and total >= lowest_top else 2 if split and total <= highest_bottom else 1)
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
    efficiency = math.nan
    if not math.isnan(upper_lower):
        best = numpy.zeros(draws)
        best[numpy.argsort(ranks[question], kind="stable")[: int(x.sum())]] = 1
        rank = numpy.array(ranks[question])
        highest = best[rank == 0].mean() - best[rank == 2].mean()
        if highest > 0:
            efficiency = upper_lower / highest
    options = []
    for option in "ABCDE":
        chose = numpy.array([1.0 if p[2] == option else 0.0 for p in pairs[question]])
        share = chose.mean() if draws >= 10 else math.nan
        mean_rest = y[chose == 1].mean() if draws >= 10 and chose.sum() > 0 else math.nan
        if draws < 10 or chose.std() == 0 or y.std() == 0:
            correlation = math.nan
        else:
            correlation = pointbiserialr(chose, y).statistic
        options += [repr(share), repr(mean_rest), repr(correlation)]
    print(question, draws, int(x.sum()), repr(facility), repr(discrimination), repr(upper_lower),
          repr(efficiency), *options)

k = 40
facilities = numpy.array([numpy.mean([p[0] for p in pairs[q]]) for q in pairs])
weights = numpy.array([len(pairs[q]) for q in pairs])
variance = numpy.var(stored, ddof=1)
alpha = k / (k - 1) * (1 - k * numpy.average(facilities * (1 - facilities), weights=weights) / variance)
print("whole", repr(alpha), repr(math.sqrt(variance * (1 - alpha))), repr(skew(stored, bias=False)),
      repr(kurtosis(stored, bias=False)))
