#!/bin/bash
# Writes DIR/list.txt for sweep.py: ~3000 varied files of this machine
# (binaries, libraries, catalogues, zoneinfo, fonts, images, sound, .pyc,
# archives, text) and, in DIR/gen, generated edge cases: empty, tiny,
# zeros, random, 64000/64001 bytes, regular records, odd truncations.
# Usage: collect.sh [DIR]   (default /tmp/sweep)
set -u
D=${1:-/tmp/sweep}
G=$D/gen
mkdir -p "$G"
pick() { # pattern-find-args... ; take N random
  local n=$1; shift
  find "$@" -type f -readable 2>/dev/null | shuf -n "$n" --random-source=<(yes)
}
{
pick 400 /usr/bin /usr/sbin /usr/libexec
pick 300 /usr/lib/x86_64-linux-gnu -name '*.so*'
pick 150 /usr/lib /usr/lib/x86_64-linux-gnu -name '*.a'
pick 150 /usr/lib /root/.pyenv -name '*.o'
pick 200 /usr/share/locale /usr/lib/locale -name '*.mo'
pick 200 /usr/share/zoneinfo
pick 5 /usr/lib/locale -name 'locale-archive*'
pick 100 /usr/share/fonts /usr/share -name '*.ttf' -o -name '*.otf' -o -name '*.pfb' -o -name '*.pcf*'
pick 200 /usr /root/.pyenv -name '*.png' -o -name '*.gif' -o -name '*.jpg' -o -name '*.bmp' -o -name '*.ico' -o -name '*.xpm' -o -name '*.tif*'
pick 50 /usr /root/.pyenv -name '*.wav' -o -name '*.au' -o -name '*.aif*' -o -name '*.ogg' -o -name '*.mp3' -o -name '*.flac'
pick 400 /usr /root/.pyenv -name '*.pyc'
pick 20 /usr /root /var -name '*.sqlite*' -o -name '*.db'
pick 150 /usr /root/.pyenv -name '*.gz' -o -name '*.xz' -o -name '*.bz2' -o -name '*.zst' -o -name '*.zip' -o -name '*.whl'
pick 200 /usr/share/doc /usr/include /usr/share/man -name '*.h' -o -name '*.txt' -o -name 'copyright' -o -name '*.md' -o -name '*.[0-9]'
pick 60 /usr/lib/terminfo /usr/share/terminfo /lib/terminfo
pick 80 /var/lib/dpkg /var/cache /usr/share/misc /usr/lib/udev /etc
pick 60 /usr/lib/python3 /root/.pyenv -name '*.so'
pick 40 /usr/share -name '*.bin' -o -name '*.dat' -o -name '*.cache' -o -name '*.db'
pick 20 /usr/share/i18n/charmaps
} | sort -u > $D/real.txt
wc -l < $D/real.txt >&2

# Generated edge cases.
: > $G/empty
printf 'A' > $G/one_byte
printf '\0' > $G/one_nul
printf 'AB' > $G/two
head -c 64000 /dev/zero > $G/zero_64000
head -c 64001 /dev/zero > $G/zero_64001
head -c 200000 /dev/zero > $G/zero_200000
head -c 64000 /dev/urandom > $G/rand_64000
head -c 64001 /dev/urandom > $G/rand_64001
head -c 7 /dev/urandom > $G/rand_7
head -c 1000 /dev/urandom > $G/rand_1000
head -c 300000 /dev/urandom > $G/rand_300000
yes 'abcdefgh' | head -c 64000 > $G/yes_64000
yes 'abcdefgh' | head -c 64001 > $G/yes_64001
yes 'abcdefgh' | head -c 1000001 > $G/yes_1000001
python3 - "$G" <<'PY'
import struct, random, os, sys
G=sys.argv[1]
random.seed(7)
def w(name, data): open(os.path.join(G,name),'wb').write(data)
# Regular records of various lengths, with and without header/short tail.
for L in (1,2,3,4,7,8,13,16,24,100,255,256,1000,4096,32767,32768,40000,63999,64000):
    recs=b''.join(struct.pack('<I',i)[:min(4,L)] + bytes((i*7+j)&0xff for j in range(max(0,L-4))) for i in range(200000//L+2))
    w(f'rec_{L}_64000', recs[:64000])
    w(f'rec_{L}_64001', recs[:64001])
    w(f'rec_{L}_odd', recs[:64000 - (L//2) + 3 if L>6 else 63997])
    w(f'rec_{L}_big', recs[:200003])
# Floats with inf/nan, text with commas and quotes
import math
recs=b''
for i in range(5000):
    f=[math.inf,-math.inf,math.nan,1e-310,-0.0,1.5,float(i)][i%7]
    s=[b'a,b',b'"q"',b'x\r\n',b'ok',b'\x00\x00\x00', b'\xff\xfe\x80'][i%6].ljust(6,b'\0')
    recs+=struct.pack('<dI', f, i)+s+struct.pack('>d',f)+struct.pack('<f',f if not (isinstance(f,float) and abs(f)<1e-300) else 0.0)
w('floats_text', recs)
# Times
recs=b''.join(struct.pack('<qQIi',1700000000+i*60,(1700000000+i)*10**9,1700000000+i,-i) for i in range(4000))
w('times', recs)
recs=b''.join(struct.pack('<Q',0xffffffffffffffff - i)+struct.pack('<q',-(2**63)+i)+struct.pack('>Q',2**64-1-i*3) for i in range(3000))
w('extremes', recs)
PY
mkfifo $G/fifo 2>/dev/null
mkdir -p $G/adir
printf 'secret' > $G/unreadable; chmod 000 $G/unreadable
# Truncations of real files at odd sizes.
n=0
for f in $(shuf -n 60 --random-source=<(yes) $D/real.txt); do
  s=$(stat -c %s "$f"); [ "$s" -gt 10 ] || continue
  for cut in 3 17 511 4097 63999 64001 $((s/2+1)); do
    [ "$cut" -lt "$s" ] || continue
    head -c $cut "$f" > $G/trunc_${n}_$cut; done
  n=$((n+1))
done
# The FIFO, the directory and the unreadable file are for trying by hand:
# the sweep reads every listed file itself.
ls -d $G/* | grep -v -e /fifo -e /adir -e /unreadable > $D/gen.txt
cat $D/real.txt $D/gen.txt > $D/list.txt
wc -l $D/list.txt >&2
