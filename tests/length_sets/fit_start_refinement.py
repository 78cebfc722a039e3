#!/usr/bin/env python3
"""Fits the two constants of the start refinement's header code: the
pseudo-count each byte value starts with when a header (or trailer) learns
its own shares, and the price a header pays a byte beyond its coding. For
each pair of a small grid it writes analysis/start_refinement_constants.inc,
rebuilds the bench and counts, over the development sets given, the files
whose start is right for the length the ranking puts first (when that
length is accepted), and for the file's preferred length; it keeps the pair
with the most of the first, then of the second, then the first in the grid.

    tests/length_sets/fit_start_refinement.py BUILD_DIR DEV_DIR [EXTRA_DEV_DIR[:fit]...]

BUILD_DIR is a configured bench build (cmake --preset bench), each DEV_DIR
a corpus with manifest.tsv and files/: of the first, its fitting part
counts (length_bench --split fit); of any other, all of it (files made to
have long headers, which the first may hold few of), or its fitting part
where its name ends in ":fit" (sets that are checked on their other part). The lengths put
first are taken once, before the grid, from length_bench --verbose.
"""
import itertools
import os
import re
import subprocess
import sys
import tempfile

# On the fitting part of the length set, pseudo-counts of 1/4 and 1/2 fell
# short of all of these.
PSEUDO_COUNTS = [1 / 32, 1 / 16, 1 / 8]
PRICES = [0.1, 0.2, 0.3, 0.4, 0.6]
CONSTANTS = os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "analysis",
    "start_refinement_constants.inc")
OFFSETS_RIGHT = re.compile(r"offset given the length: (\d+)/(\d+) right")
FIRST_ANSWER = re.compile(r"\S+/(\S+)\s+want (\S+)@\d+\s+got (\d+)@")


def write_constants(pseudo_count, price, path=CONSTANTS):
    with open(path, "w") as out:
        out.write(
            "// Written by tests/length_sets/fit_start_refinement.py; do not edit.\n"
            "// The pseudo-count of each byte value in a header's (or trailer's) own\n"
            "// shares, and a header's price a byte beyond its coding, in bits.\n"
            f"constexpr double header_pseudo_count = {pseudo_count:.6g};\n"
            f"constexpr double header_byte_bits = {price:.6g};\n")


def first_lengths(verbose_output):
    """The length put first, by file, where it is an accepted one."""
    chosen = {}
    for line in verbose_output.splitlines():
        m = FIRST_ANSWER.search(line)
        if m and m.group(3) in m.group(2).split(","):
            chosen[m.group(1)] = m.group(3)
    return chosen


def manifest_with_lengths(manifest_lines, chosen):
    """The manifest's rows of the chosen files, each with its chosen length
    alone, comments kept."""
    rows = []
    for line in manifest_lines:
        if line.startswith("#"):
            rows.append(line)
            continue
        fields = line.split("\t")
        if fields[0] in chosen:
            fields[1] = chosen[fields[0]]
            rows.append("\t".join(fields))
    return rows


def offsets_right(bench, runs):
    """Offsets right in each run of `runs` (corpus, extra arguments), the
    runs side by side."""
    started = [
        subprocess.Popen([bench, "--corpus", corpus, "--offsets", *extra],
                         stdout=subprocess.PIPE, text=True) for corpus, extra in runs
    ]
    counts = []
    for run in started:
        out, _ = run.communicate()
        if run.returncode != 0:
            sys.exit(f"length_bench failed ({run.returncode})")
        counts.append(int(OFFSETS_RIGHT.search(out).group(1)))
    return counts


def first_length_corpus(bench, dev, split, folder):
    """A corpus in `folder` of the files of `dev` (its `split` part, or all
    of it) whose first length is accepted, each with that length alone."""
    extra = ["--split", split] if split else []
    verbose = subprocess.run(
        [bench, "--corpus", dev, *extra, "--repeat", "1", "--verbose", "--no-textbook"],
        check=True, capture_output=True, text=True).stdout
    os.symlink(os.path.join(dev, "files"), os.path.join(folder, "files"))
    with open(os.path.join(dev, "manifest.tsv")) as manifest:
        rows = manifest_with_lengths(manifest.readlines(), first_lengths(verbose))
    with open(os.path.join(folder, "manifest.tsv"), "w") as out:
        out.writelines(rows)


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: fit_start_refinement.py BUILD_DIR DEV_DIR [EXTRA_DEV_DIR...]")
    build = sys.argv[1]
    named = [(d[:-len(":fit")], "fit") if d.endswith(":fit") else (d, None) for d in sys.argv[3:]]
    devs = [os.path.abspath(d) for d in [sys.argv[2]] + [d for d, _ in named]]
    bench = os.path.join(build, "bench", "length_bench")
    rebuild = ["cmake", "--build", build, "--target", "length_bench"]
    subprocess.run(rebuild, check=True, capture_output=True)
    with tempfile.TemporaryDirectory() as scratch:
        # The first set's fitting part, and the whole of any other unless
        # its fitting part is asked for.
        splits = ["fit"] + [split for _, split in named]
        firsts = []
        for k, (dev, split) in enumerate(zip(devs, splits)):
            firsts.append(os.path.join(scratch, str(k)))
            os.mkdir(firsts[-1])
            first_length_corpus(bench, dev, split, firsts[-1])
        best = None
        for pseudo_count, price in itertools.product(PSEUDO_COUNTS, PRICES):
            write_constants(pseudo_count, price)
            subprocess.run(rebuild, check=True, capture_output=True)
            runs = [(first, []) for first in firsts]
            runs += [(dev, ["--split", split] if split else []) for dev, split in zip(devs, splits)]
            counts = offsets_right(bench, runs)
            on_first, on_preferred = sum(counts[:len(devs)]), sum(counts[len(devs):])
            print(f"pseudo-count {pseudo_count:.6g} price {price:.6g}: "
                  f"{on_first} on the first lengths, {on_preferred} on the preferred "
                  f"({' '.join(map(str, counts))})")
            score = (on_first, on_preferred)
            if best is None or score > best[0]:
                best = (score, pseudo_count, price)
    write_constants(best[1], best[2])
    subprocess.run(rebuild, check=True, capture_output=True)
    print(f"kept pseudo-count {best[1]:.6g}, price {best[2]:.6g}")


if __name__ == "__main__":
    main()
