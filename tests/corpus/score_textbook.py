#!/usr/bin/env python3
"""Scores record-length finders over the corpus in manifest.tsv.

Without options it scores the textbook baseline: for every lag p from 1 to
n/3, the share of positions i where byte i equals byte i+p; the best lag
wins, and a divisor of it is taken instead when its share is within 2 % of
the best; the offset is always 0.  With --command it scores any program that
prints candidates as `LENGTH<TAB>OFFSET<TAB>CONFIDENCE` lines, best first,
and exits 1 when it finds no record structure, for example

    tests/corpus/score_textbook.py --command 'build/recpeek-length --porcelain -n 3'

Figures: top-1 (the first candidate is an accepted length), preferred (it is
the first-listed length), top-3 (an accepted length among the first three),
offset (the first candidate's offset is right, counted over the top-1 hits)
and none (files without structure that were said to have none).
"""
import argparse
import multiprocessing
import os
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LOAD_LIMIT = 64000
DIVISOR_SLACK = 0.02


def load_manifest(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cols = line.rstrip("\n").split("\t")
            name, lengths, offset = cols[0], cols[1], cols[2]
            notes = cols[5] if len(cols) > 5 else ""
            if lengths == "-":
                rows.append((name, {}, None, notes))
                continue
            order = [int(x) for x in lengths.split(",")]
            expected = {n: int(offset) for n in order}
            # Where another length starts elsewhere, the notes say `LENGTH@OFFSET`.
            for n, at in re.findall(r"(\d+)@(\d+)", notes):
                if int(n) in expected:
                    expected[int(n)] = int(at)
            rows.append((name, expected, order[0], notes))
    return rows


def match_shares(data, min_lag=1):
    """Share of equal byte pairs at each lag min_lag..n/3 (lower indexes 0)."""
    n = len(data)
    shares = [0.0] * min_lag
    for p in range(min_lag, n // 3 + 1):
        a = int.from_bytes(data[: n - p], "little")
        b = int.from_bytes(data[p:], "little")
        equal = (a ^ b).to_bytes(n - p, "little").count(0)
        shares.append(equal / (n - p))
    return shares


def textbook(data, count=3, min_lag=1):
    shares = match_shares(data, min_lag)
    if len(shares) <= min_lag:
        return []
    ranked = sorted(range(min_lag, len(shares)), key=lambda p: (-shares[p], p))
    picks = []
    for p in ranked:
        best = p
        for d in range(min_lag, p):
            if p % d == 0 and shares[d] >= (1 - DIVISOR_SLACK) * shares[p]:
                best = d
                break
        if best not in picks:
            picks.append(best)
        if len(picks) == count:
            break
    return [(p, 0) for p in picks]


def textbook_of_file(path, min_lag=1):
    with open(path, "rb") as f:
        return textbook(f.read(LOAD_LIMIT), min_lag=min_lag)


def run_command(command, path):
    proc = subprocess.run(shlex.split(command) + [path], capture_output=True, text=True)
    if proc.returncode == 1:
        return []
    if proc.returncode != 0:
        sys.exit("%s failed on %s: %s" % (command, path, proc.stderr.strip()))
    out = []
    for line in proc.stdout.splitlines():
        length, offset = line.split("\t")[:2]
        out.append((int(length), int(offset)))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--command", help="finder to score instead of the textbook baseline")
    ap.add_argument("--manifest", default=os.path.join(HERE, "manifest.tsv"))
    ap.add_argument("--min-lag", type=int, default=1, help="smallest lag the baseline tries")
    ap.add_argument("-v", "--verbose", action="store_true", help="one line per file")
    args = ap.parse_args()

    files_dir = os.path.join(os.path.dirname(os.path.abspath(args.manifest)), "files")
    rows = load_manifest(args.manifest)
    top1 = preferred = top3 = offset = structured = none_ok = negatives = 0
    paths = [os.path.join(files_dir, name) for name, _, _, _ in rows]
    if args.command:
        answers = [run_command(args.command, path) for path in paths]
    else:
        with multiprocessing.Pool() as pool:
            answers = pool.starmap(textbook_of_file, [(p, args.min_lag) for p in paths])
    for (name, expected, first, _), got in zip(rows, answers):
        if not expected:
            negatives += 1
            ok = not got
            none_ok += ok
            if args.verbose:
                print("%-28s none     got %s %s" % (name, got[:3], "ok" if ok else "MISS"))
            continue
        structured += 1
        hit1 = bool(got) and got[0][0] in expected
        hit3 = any(n in expected for n, _ in got[:3])
        hit_off = hit1 and got[0][1] == expected[got[0][0]]
        top1 += hit1
        top3 += hit3
        preferred += bool(got) and got[0][0] == first
        offset += hit_off
        if args.verbose:
            mark = "ok" if hit1 and hit_off else ("length" if hit1 else ("top3" if hit3 else "MISS"))
            want = ",".join("%d@%d" % (n, o) for n, o in expected.items())
            print("%-28s want %-16s got %-28s %s" % (name, want, got[:3], mark))

    def share(k, n):
        return "%d/%d (%.0f %%)" % (k, n, 100.0 * k / n if n else 0.0)

    print("files with records: %d, without: %d" % (structured, negatives))
    print("top-1     %s" % share(top1, structured))
    print("preferred %s" % share(preferred, structured))
    print("top-3     %s" % share(top3, structured))
    print("offset    %s of the top-1 hits, %s of all" % (share(offset, top1), share(offset, structured)))
    print("none      %s" % share(none_ok, negatives))


if __name__ == "__main__":
    main()
