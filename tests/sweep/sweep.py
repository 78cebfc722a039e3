#!/usr/bin/env python3
"""Runs recpeek-length and recpeek-fields in every mode over a list of files
and prints the faults: crashes, sanitizer reports, hangs, bad exit statuses
and broken output invariants (porcelain tiling, candidates within the data,
CSV rows per whole record, C that compiles, Kaitai YAML that sums to the
record length, file and pipe alike, the first 64000 bytes alike).

    sweep.py BUILD/driver LIST RESULTS.json

LIST holds one file a line, optionally followed by a tab and extra
recpeek-fields arguments such as "-L 24 -o 6". collect.sh writes one.
Run it on the asan build for the sanitizers; JOBS sets the parallelism."""
import csv, io, json, os, re, subprocess, sys, tempfile, time, yaml
from multiprocessing import Pool

BIN = sys.argv[1]
LIST = sys.argv[2]
OUT = sys.argv[3]
LEN = os.path.join(BIN, 'recpeek-length')
FLD = os.path.join(BIN, 'recpeek-fields')
TIMEOUT = 60
ENV = dict(os.environ, ASAN_OPTIONS='detect_leaks=1:abort_on_error=0',
           UBSAN_OPTIONS='print_stacktrace=1:halt_on_error=0')

def run(args, data=None, path_stdin=None):
    t = time.monotonic()
    try:
        if path_stdin is not None:
            with open(path_stdin, 'rb') as f:
                p = subprocess.run(args, stdin=f, capture_output=True, timeout=TIMEOUT, env=ENV)
        else:
            p = subprocess.run(args, input=data if data is not None else b'',
                               capture_output=True, timeout=TIMEOUT, env=ENV)
        return p.returncode, p.stdout, p.stderr, time.monotonic() - t
    except subprocess.TimeoutExpired:
        return 'timeout', b'', b'', time.monotonic() - t

def check_common(prog, rc, out, err, faults, tag):
    name = os.path.basename(prog[0])
    if rc == 'timeout':
        faults.append(f'{tag}: HANG'); return False
    if rc < 0 or rc > 2:
        faults.append(f'{tag}: exit {rc}')
    e = err.decode('utf-8', 'replace')
    for marker in ('ERROR: AddressSanitizer', 'runtime error:', 'ERROR: LeakSanitizer', 'terminate called', 'Assertion'):
        if marker in e:
            faults.append(f'{tag}: sanitizer/abort: ' + e[:600].replace('\n', ' | '))
            break
    if rc in (1, 2):
        lines = e.splitlines()
        if len(lines) != 1 or not lines[0].startswith(name + ': '):
            faults.append(f'{tag}: rc {rc} stderr not one "{name}: " line: {e[:200]!r}')
        if out:
            faults.append(f'{tag}: rc {rc} but stdout non-empty: {out[:100]!r}')
    return True

def check_file(entry):
    path, _, extra = entry.partition('\t')
    X = extra.split()
    faults = []
    times = {}
    try:
        data = open(path, 'rb').read()
    except Exception as ex:
        return path, [f'cannot read in sweep: {ex}'], {}
    head = data[:64000]
    n = len(head)
    # recpeek-length porcelain, many candidates
    rc, out, err, t = run([LEN, '--porcelain', '-n', '1000', path]); times['len'] = t
    lrc = rc
    if check_common([LEN], rc, out, err, faults, 'length --porcelain'):
        if rc == 0:
            prev = 2.0
            lines = out.decode().splitlines()
            if not lines: faults.append('length rc 0 but no candidates')
            for ln in lines:
                try:
                    L, o, c = ln.split('\t'); L = int(L); o = int(o)
                    if not (L >= 1 and o >= 0 and o + L <= n): faults.append(f'length candidate outside data: {ln} (n={n})')
                    if len(c.split('.')[1]) != 3 or not (0 <= float(c) <= 1): faults.append(f'bad confidence {ln}')
                    if float(c) > prev: faults.append(f'confidence not falling: {ln}')
                    prev = float(c)
                except Exception as ex:
                    faults.append(f'length porcelain bad line {ln!r}: {ex}')
            if len(set(lines)) != len(lines): faults.append('length duplicate candidates')
        elif rc == 2:
            faults.append('length rc 2 on readable file: ' + err.decode()[:200])
    rc2, out2, err2, _ = run([LEN, '--porcelain', '-n', '1000', '-'], data=data)
    if (rc2, out2, err2) != (rc, out, err):
        faults.append(f'length file vs pipe differ: rc {rc}/{rc2} out {out[:80]!r}/{out2[:80]!r} err {err[:80]!r}/{err2[:80]!r}')
    if len(data) > 64000:
        rc3, out3, err3, _ = run([LEN, '--porcelain', '-n', '1000', '-'], data=head)
        if (rc3, out3) != (rc, out):
            faults.append(f'length whole vs first 64000 differ: rc {rc}/{rc3}')
    rc, out, err, t = run([LEN, path]); times['len_human'] = t
    check_common([LEN], rc, out, err, faults, 'length human')
    if rc != lrc: faults.append(f'length human rc {rc} != porcelain rc {lrc}')

    # recpeek-fields
    results = {}
    for mode in ('', '--porcelain', '--c', '--ksy'):
        args = [FLD] + X + ([mode] if mode else []) + [path]
        rc, out, err, t = run(args); times['fields' + mode] = t
        check_common([FLD], rc, out, err, faults, f'fields {mode or "table"}')
        results[mode] = (rc, out, err)
        rcp, outp, errp, _ = run([FLD] + X + ([mode] if mode else []) + ['-'], data=data)
        if (rcp, outp, errp) != (rc, out, err):
            faults.append(f'fields {mode or "table"} file vs pipe differ: rc {rc}/{rcp} out {out[:80]!r}/{outp[:80]!r} err {err[:80]!r}/{errp[:80]!r}')
        if len(data) > 64000:
            rch, outh, errh, _ = run([FLD] + X + ([mode] if mode else []) + ['-'], data=head)
            if (rch, outh) != (rc, out):
                faults.append(f'fields {mode or "table"} whole vs first 64000 differ: rc {rc}/{rch} {out[:100]!r} / {outh[:100]!r}')
    rcs = {m: r[0] for m, r in results.items()}
    if len(set(rcs.values())) != 1:
        faults.append(f'fields rc differs by mode {rcs}')
    rc, out, err = results['--porcelain']
    L = o = None
    fields = []
    if rc == 0:
        lines = out.decode().splitlines()
        try:
            L, o = map(int, lines[0].split('\t'))
            pos = 0
            for ln in lines[1:]:
                s, z, ty, ro = ln.split('\t'); s = int(s); z = int(z)
                if s != pos or z < 1: faults.append(f'porcelain does not tile: {ln} at {pos}')
                pos = s + z
                fields.append((s, z, ty, ro))
            if pos != L: faults.append(f'porcelain fields end at {pos}, length {L}')
            if o + L > n: faults.append(f'porcelain record outside data: {L} {o} n={n}')
        except Exception as ex:
            faults.append(f'porcelain parse: {ex} {out[:200]!r}')
    # --c compiles
    rc, out, err = results['--c']
    if rc == 0:
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, 'r.c'); open(src, 'wb').write(out)
            p = subprocess.run(['cc', '-std=c11', '-c', '-Wall', '-Wpedantic', src, '-o', os.path.join(d, 'r.o')],
                               capture_output=True)
            if p.returncode != 0 or p.stderr:
                faults.append(f'--c does not compile cleanly: {p.stderr.decode()[:300]}')
    # --ksy
    rc, out, err = results['--ksy']
    if rc == 0:
        try:
            doc = yaml.safe_load(out)
            seq = doc['types']['record']['seq'] if 'types' in doc and 'record' in doc['types'] else None
            if seq is None:
                faults.append('ksy: no types.record.seq')
            else:
                tot = 0
                for f in seq:
                    sz = f.get('size')
                    if sz is None:
                        ty = f.get('type', '')
                        m = re.match(r'[usf](\d)', str(ty))
                        sz = int(m.group(1)) if m else None
                    if sz is None and 'contents' in f:
                        sz = len(f['contents'])
                    if sz is None: faults.append(f'ksy field without size {f}'); break
                    tot += sz
                if L is not None and tot != L: faults.append(f'ksy sizes sum {tot} != {L}')
        except Exception as ex:
            faults.append(f'ksy invalid yaml: {ex}')
    # --csv over whole input
    rc, out, err, t = run([FLD] + X + ['--csv', path]); times['csv'] = t
    check_common([FLD], rc, out, err, faults, 'fields --csv')
    if rc != rcs.get('--porcelain'): faults.append(f'csv rc {rc} vs porcelain rc {rcs.get("--porcelain")}')
    if rc == 0 and L is not None:
        text = out.decode('utf-8', 'replace')
        if not text.endswith('\n'): faults.append('csv does not end with newline')
        try:
            rows = list(csv.reader(io.StringIO(text, newline='')))
        except Exception as ex:
            faults.append(f'csv parse {ex}'); rows = []
        if rows:
            want = (len(data) - o) // L
            if len(rows) - 1 != want: faults.append(f'csv rows {len(rows)-1} != whole records {want} (size {len(data)}, L {L}, o {o})')
            if len(rows[0]) != len(fields): faults.append(f'csv header {len(rows[0])} cols != {len(fields)} fields')
            bad = [i for i, r in enumerate(rows) if len(r) != len(rows[0])]
            if bad: faults.append(f'csv rows with wrong width: {bad[:5]}')
        rest = (len(data) - o) % L
        e = err.decode('utf-8', 'replace')
        if rest and (len(e.splitlines()) != 1 or not e.startswith('recpeek-fields: ')):
            faults.append(f'csv short last record ({rest} bytes) not reported properly: {e[:200]!r}')
        if not rest and e:
            faults.append(f'csv stderr with no short record: {e[:200]!r}')
        # pipe gives the same
        rcp, outp, errp, _ = run([FLD] + X + ['--csv', '-'], data=data)
        if (rcp, outp, errp) != (rc, out, err): faults.append('csv file vs pipe differ')
    return entry, faults, times

if __name__ == '__main__':
    files = [l.rstrip('\n') for l in open(LIST) if l.strip()]
    res = []
    with Pool(int(os.environ.get('JOBS', '8'))) as pool:
        for i, r in enumerate(pool.imap_unordered(check_file, files, chunksize=4)):
            res.append(r)
            if r[1]:
                print(r[0], *r[1], sep='\n  ', flush=True)
    json.dump(res, open(OUT, 'w'))
    print('files', len(res), 'with faults', sum(1 for r in res if r[1]))
