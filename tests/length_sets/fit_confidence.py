#!/usr/bin/env python3
"""Fits the confidence of the ranking's first answer: a logistic model over
the evidence length_bench --features writes (one file a line: name, 1 when
the first length was accepted, then the features of confidence_evidence)
and over the product of every two features, a feature with itself too (the
evidence speaks in combinations: a narrow lead means little over many
records and much over few), and writes its weights as
analysis/confidence_model.inc.

    build/bench/bench/length_bench --corpus DEV --corpus MORE --corpus OTHER... \\
        --split fit --no-textbook --features features.tsv
    tests/length_sets/fit_confidence.py features.tsv analysis/confidence_model.inc

DEV is the development set, MORE another made by the same generator at a
new seed (make_dev_set.py --seed): its later families (CAF, W64, VOC, FITS)
and fresh parameters keep the model from learning one set's files. OTHER
are sets made by other tools than the generator (the earlier rounds' scored
sets): their files are what unseen data looks like, and a model fitted on
the generator's alone is sure of answers those files show it should not be.
Only the fit half of each set is fitted; the check halves judge the model.
"""
import math
import operator
import sys

# A weak pull of every weight towards 0: keeps a feature that separates the
# fitting files perfectly from running off to infinity.
RIDGE = 1.0


def expanded(x):
    """1, the features, then x[i] * x[j] for i <= j: the order length_confidence.cpp reads."""
    return [1.0] + x + [x[i] * x[j] for i in range(len(x)) for j in range(i, len(x))]


def read(path):
    rows = []
    for line in open(path):
        fields = line.rstrip("\n").split("\t")
        rows.append((expanded([float(x) for x in fields[2:]]), float(fields[1])))
    return rows


def solve(a, b):
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(m[r][col]))
        m[col], m[pivot] = m[pivot], m[col]
        for r in range(n):
            if r != col:
                f = m[r][col] / m[col][col]
                m[r] = [x - f * y for x, y in zip(m[r], m[col])]
    return [m[i][n] / m[i][i] for i in range(n)]


def sigmoid(z):
    return 1.0 / (1.0 + math.exp(-max(min(z, 40.0), -40.0)))


def fit(rows):
    """Newton's method on the penalised log-likelihood, over the columns of
    the rows (dot products of whole columns keep it quick in plain Python)."""
    k = len(rows[0][0])
    cols = [[x[j] for x, _ in rows] for j in range(k)]
    ys = [y for _, y in rows]
    w = [0.0] * k
    for _ in range(50):
        z = [0.0] * len(rows)
        for j in range(k):
            if w[j]:
                z = list(map(lambda a, b, c=w[j]: a + c * b, z, cols[j]))
        p = [sigmoid(v) for v in z]
        residual = [y - q for y, q in zip(ys, p)]
        weight = [q * (1 - q) for q in p]
        grad = [sum(map(operator.mul, residual, cols[j])) - (RIDGE * w[j] if j else 0.0)
                for j in range(k)]
        hess = [[0.0] * k for _ in range(k)]
        for i in range(k):
            weighted = list(map(operator.mul, weight, cols[i]))
            for j in range(i, k):
                hess[i][j] = hess[j][i] = sum(map(operator.mul, weighted, cols[j]))
            if i:
                hess[i][i] += RIDGE
        step = solve(hess, grad)
        w = [a + b for a, b in zip(w, step)]
        if max(abs(s) for s in step) < 1e-9:
            break
    return w


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: fit_confidence.py FEATURES.tsv OUT.inc")
    rows = read(sys.argv[1])
    w = fit(rows)
    brier = sum((sigmoid(sum(a * b for a, b in zip(w, x))) - y) ** 2 for x, y in rows) / len(rows)
    with open(sys.argv[2], "w") as out:
        out.write("// Written by tests/length_sets/fit_confidence.py from %d files; do not edit.\n"
                  % len(rows))
        out.write("// Intercept, one weight per feature of confidence_evidence, then one per\n")
        out.write("// product of features i <= j, i the outer.\n")
        out.write("constexpr double confidence_weights[] = {\n")
        out.write("    " + ", ".join("%.6g" % v for v in w) + "};\n")
    print("fitted on %d files, Brier score %.3f on them" % (len(rows), brier))


if __name__ == "__main__":
    main()
