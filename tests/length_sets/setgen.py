"""Runs the makers of a generated record-length set and writes its manifest.

A set is a folder with `files/` and a `manifest.tsv` in the corpus's format
(file, accepted lengths with the preferred first, offset, kind, made_by,
notes).  Each file is made by one job: a maker function of a family, given
its own random generator seeded from the set's seed, the family and the
job's number, so that a job makes the same file whatever the order or the
number of workers.  A maker returns its rows; one that fails, or whose truth
does not check, makes no file: a wrong expectation is worse than none.
"""
import argparse
import hashlib
import multiprocessing
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
from dataclasses import dataclass, field

MAX_BYTES = 200_000

ENV = dict(
    os.environ,
    LC_ALL="C",
    TZ="UTC",
    SOURCE_DATE_EPOCH="1700000000",
    E2FSPROGS_FAKE_TIME="1700000000",
    GDAL_PAM_ENABLED="NO",
    OMP_NUM_THREADS="1",
    MAGICK_THREAD_LIMIT="1",
)


@dataclass
class Row:
    file: str
    lengths: list  # empty: no record structure
    offset: int = 0
    kind: str = "none"
    made_by: str = ""
    notes: str = ""

    def line(self):
        lengths = ",".join(str(n) for n in self.lengths) if self.lengths else "-"
        offset = str(self.offset) if self.lengths else "-"
        made = self.made_by.replace("\t", " ").replace("\n", " ")
        return "\t".join([self.file, lengths, offset, self.kind, made, self.notes])


@dataclass
class Job:
    family: str
    number: int
    seed: int
    out: str  # the set's files/ folder
    rng: random.Random = field(init=False)
    work: str = ""  # a scratch folder of its own

    def __post_init__(self):
        self.rng = random.Random(f"{self.seed}/{self.family}/{self.number}")

    def name(self, detail, ext):
        """The file name: family, number and a short description."""
        return f"{self.family}_{self.number:04d}_{detail}.{ext}"

    def path(self, name):
        return os.path.join(self.out, name)

    def tmp(self, name):
        return os.path.join(self.work, name)


class Unfit(Exception):
    """The generated file cannot carry a trustworthy expectation."""


def run(args, stdin=None, cwd=None, text_input=None):
    """Runs a tool, returning its standard output as bytes; fails loudly."""
    data = text_input.encode() if text_input is not None else stdin
    done = subprocess.run(args, input=data, capture_output=True, cwd=cwd, env=ENV, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{args[0]} exited {done.returncode}: {done.stderr.decode(errors='replace')[:300]}")
    return done.stdout


def check(condition, why):
    if not condition:
        raise Unfit(why)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def _run_job(args):
    maker, job = args
    job.work = tempfile.mkdtemp(prefix=f"lset_{job.family}_")
    try:
        rows = maker(job)
        for row in rows:
            size = os.path.getsize(job.path(row.file))
            check(size <= MAX_BYTES, f"{row.file} is {size} bytes")
        return rows, None
    except Exception as e:  # the job is dropped, the set goes on
        for name in os.listdir(job.out):
            if name.startswith(f"{job.family}_{job.number:04d}_"):
                os.remove(job.path(name))
        brief = str(e) if isinstance(e, (Unfit, RuntimeError)) else traceback.format_exc(limit=2)
        return [], f"{job.family} #{job.number}: {brief.strip()}"
    finally:
        shutil.rmtree(job.work, ignore_errors=True)


def apportion(weights, count):
    """Splits count over families in proportion to their weights."""
    total = sum(weights.values())
    shares = {f: int(count * w / total) for f, w in weights.items()}
    left = count - sum(shares.values())
    for f in sorted(weights, key=lambda f: -weights[f])[:left]:
        shares[f] += 1
    return shares


def sha256(path):
    return hashlib.sha256(read(path)).hexdigest()


def write_manifest(path, rows):
    with open(path, "w") as f:
        f.write("#file\tlengths\toffset\tkind\tmade_by\tnotes\n")
        for row in rows:
            f.write(row.line() + "\n")


def frozen_lines(out, rows):
    """The manifest's lines, each with its file's sha256 added."""
    return [row.line() + "\t" + sha256(os.path.join(out, "files", row.file)) for row in rows]


def compare_frozen(frozen, lines):
    """Lists how a fresh set differs from the frozen record; True if not at all."""
    with open(frozen) as f:
        want = [line.rstrip("\n") for line in f if not line.startswith("#")]
    if want == lines:
        print(f"the set matches {frozen}")
        return True
    names = {line.split("\t")[0]: line for line in want}
    got = {line.split("\t")[0]: line for line in lines}
    for name in sorted(set(names) | set(got)):
        if names.get(name) != got.get(name):
            print("differs:", name, file=sys.stderr)
    print(f"the set differs from {frozen}", file=sys.stderr)
    return False


def main(description, families, default_out, default_count, default_seed, frozen=None):
    """families: {name: (weight, maker)}; frozen: the path of a set's
    frozen record (manifest and sha256 of each file), if it has one."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", default=default_out, help="the set's folder (replaced)")
    parser.add_argument("--count", type=int, default=default_count, help="files to make, about")
    parser.add_argument("--seed", type=int, default=default_seed)
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--only", help="comma-separated families to make (for trying one)")
    if frozen:
        parser.add_argument("--freeze", action="store_true", help=f"write {os.path.basename(frozen)} anew")
    opts = parser.parse_args()

    chosen = {f: w for f, (w, _) in families.items() if not opts.only or f in opts.only.split(",")}
    shares = apportion(chosen, opts.count)
    files = os.path.join(opts.out, "files")
    shutil.rmtree(opts.out, ignore_errors=True)
    os.makedirs(files)
    jobs = [
        (families[f][1], Job(f, n, opts.seed, files)) for f in chosen for n in range(shares[f])
    ]
    started = time.time()
    rows, failures = [], []
    with multiprocessing.Pool(opts.jobs) as pool:
        for made, failure in pool.imap_unordered(_run_job, jobs, chunksize=1):
            rows.extend(made)
            if failure:
                failures.append(failure)
    rows.sort(key=lambda r: r.file)
    write_manifest(os.path.join(opts.out, "manifest.tsv"), rows)
    for failure in sorted(failures):
        print("dropped:", failure, file=sys.stderr)
    counts = {}
    for row in rows:
        counts[row.file.split("_")[0]] = counts.get(row.file.split("_")[0], 0) + 1
    size = sum(os.path.getsize(os.path.join(files, r.file)) for r in rows)
    print(f"{len(rows)} files, {size / 1e6:.1f} MB, {len(failures)} jobs dropped, "
          f"{time.time() - started:.0f} s, in {opts.out}")
    for family in sorted(counts):
        print(f"  {family:10s} {counts[family]}")
    if frozen and opts.freeze:
        with open(frozen, "w") as f:
            f.write("#file\tlengths\toffset\tkind\tmade_by\tnotes\tsha256\n")
            f.writelines(line + "\n" for line in frozen_lines(opts.out, rows))
        print(f"froze {len(rows)} files in {frozen}")
    elif frozen and os.path.exists(frozen) and not opts.only:
        if not compare_frozen(frozen, frozen_lines(opts.out, rows)):
            sys.exit(1)
    return rows
