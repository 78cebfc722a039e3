#!/usr/bin/env bash
# Regenerates tests/corpus/files/ and tests/corpus/manifest.tsv from scratch
# with ordinary tools from Debian packages.  Run by hand; CI uses the
# committed files and needs none of these tools.
#
# Every expected length and offset is read back from the generated file's own
# format (probe.py, readelf, dumpe2fs, the tool's arithmetic), never typed in.
set -euo pipefail
export LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=1700000000 E2FSPROGS_FAKE_TIME=1700000000

here=$(cd "$(dirname "$0")" && pwd)
out=$here/files
manifest=$here/manifest.tsv
probe() { python3 "$here/probe.py" "$@"; }
# The real ImageMagick, not a wrapper that may stand in front of it on PATH.
im=/usr/bin/convert
[ -x "$im" ] || im=convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"
cd "$work"

printf '#file\tlengths\toffset\tkind\tmade_by\tnotes\n' >"$manifest"
# add FILE LENGTHS OFFSET KIND MADE_BY [NOTES]
add() {
  [ -f "$out/$1" ] || { echo "missing $1" >&2; exit 1; }
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" "${6:-}" >>"$manifest"
}
# A source text that every Debian system has and that never changes.
gpl=/usr/share/common-licenses/GPL-3
# Files are touched to one date so that archives and images made from them
# carry no time of the run.
stamp() { touch -d @"$SOURCE_DATE_EPOCH" "$@"; }

# ---------------------------------------------------------------- audio
# wav NAME RATE CHANNELS BITS ENCODING SECONDS EFFECTS...
# Mixes pieces of different sound, so that the samples are not one periodic
# waveform: the frame must win over the waveform's period.
sox_mix() {
  local file=$1 rate=$2 ch=$3
  shift 3
  local i=0 parts=()
  for piece in "$@"; do
    # shellcheck disable=SC2086
    sox -R -n -r "$rate" -c "$ch" -b 16 "p$i.wav" synth $piece
    parts+=("p$i.wav")
    i=$((i + 1))
  done
  sox -R "${parts[@]}" "$file"
  rm -f "${parts[@]}"
}
wav() {
  local name=$1 rate=$2 ch=$3 bits=$4 enc=$5
  shift 5
  sox_mix mix.wav "$rate" "$ch" "$@"
  sox -R -D mix.wav -b "$bits" -e "$enc" "$out/$name"
  read -r align at < <(probe riff "$out/$name")
  local lens=$align
  # A frame of several channels is also read sample by sample.
  [ "$ch" -gt 1 ] && lens="$align,$((bits / 8))"
  add "$name" "$lens" "$at" audio "sox synth -> wav ${ch}ch ${bits}bit ${rate}Hz"
}
wav wav_mono8_8k.wav 8000 1 8 unsigned "1.5 pluck C3" "0.6 sine 300-2000" "0.3 sine 0" "1.2 pinknoise tremolo 6 90"
wav wav_mono16_11k.wav 11025 1 16 signed "0.8 sine 440 sine 660" "0.4 noise" "0.2 sine 0" "0.8 pluck E2"
wav wav_stereo16_8k.wav 8000 2 16 signed "1 sine 200-900 sine 900-200" "0.5 brownnoise" "0.5 pluck A2 pluck E3"
wav wav_stereo24_16k.wav 16000 2 24 signed "0.2 sine 1000" "0.15 pinknoise tremolo 4 70" "0.1 sine 0" "0.1 pluck G3 pluck C4"
wav wav_6ch16_8k.wav 8000 6 16 signed "0.3 sine 100 sine 200 sine 300 sine 400 sine 500 sine 600" "0.15 noise"
wav wav_6ch24_8k.wav 8000 6 24 signed "0.25 pluck C2 pluck E2 pluck G2 pluck C3 pluck E3 pluck G3" "0.05 sine 0" "0.1 sine 60-600 sine 70-700 noise noise sine 80-800 sine 90-900"
wav wav_stereo8_22k.wav 22050 2 8 unsigned "0.5 sine 300-3000 square 50" "0.3 noise tremolo 10 60" "0.3 pluck D3 pluck A3"

# Sound with a header from ffmpeg, which adds a LIST chunk naming itself.
sox_mix mix.wav 12000 2 "0.5 sine 330 sine 440" "0.3 pinknoise" "0.4 pluck G2 pluck D3"
ffmpeg -nostdin -loglevel error -i mix.wav -c:a pcm_s16le "$out/wav_stereo16_ffmpeg.wav"
read -r align at < <(probe riff "$out/wav_stereo16_ffmpeg.wav")
add wav_stereo16_ffmpeg.wav "$align,2" "$at" audio "ffmpeg -c:a pcm_s16le (LIST chunk)"

# Big-endian sound formats.
sox_mix mix.wav 8000 2 "0.8 sine 250 sine 375" "0.6 pluck B2 pluck F3" "0.4 brownnoise"
sox -R -D mix.wav -b 16 "$out/aiff_stereo16.aiff"
read -r align at < <(probe aiff "$out/aiff_stereo16.aiff")
add aiff_stereo16.aiff "$align,2" "$at" audio "sox -> aiff 2ch 16bit"
sox_mix mix.wav 8000 1 "1.2 sine 500-1500" "0.8 pluck C3" "0.5 noise"
sox -R -D mix.wav -b 16 -e signed "$out/au_mono16.au"
read -r align at < <(probe au "$out/au_mono16.au")
add au_mono16.au "$align" "$at" audio "sox -> au 1ch 16bit"

# Raw samples with no header at all.
sox_mix mix.wav 8000 2 "1 sine 180 sine 270" "0.6 pinknoise" "0.8 pluck A2 pluck C3"
sox -R -D mix.wav -t raw -b 16 -e signed "$out/raw_stereo16.raw"
add raw_stereo16.raw "4,2" 0 audio "sox -> raw s16 2ch"

# ---------------------------------------------------------------- images
# bmp NAME FORMAT CONVERT-ARGS...: the row (with padding) first, then the pixel.
bmp() {
  local name=$1 fmt=$2
  shift 2
  "$im" "$@" "$fmt:$out/$name"
  read -r row pixel at < <(probe bmp "$out/$name")
  local lens=$row
  [ "$pixel" -gt 1 ] && lens="$row,$pixel"
  local args="$*"
  add "$name" "$lens" "$at" image "convert ${args:0:40} $fmt:"
}
bmp bmp24_rose_101.bmp bmp3 rose: -resize '101x60!'
bmp bmp24_wizard_37.bmp bmp3 wizard: -resize '37x120!'
bmp bmp24_plasma_150.bmp bmp3 -seed 7 -size 150x100 plasma:fractal
bmp bmp32_logo_90.bmp bmp -size 90x100 xc:none -fill '#ff8000a0' -draw 'circle 45,50 45,10' \
  -fill '#2040ff60' -draw 'rectangle 5,5 60,40' -define bmp:format=bmp4
bmp bmp4_granite_133.bmp bmp3 granite: -resize '133x110!' -colorspace Gray -depth 8 -colors 256 -type Palette
bmp bmp8_grey_plasma_141.bmp bmp3 -seed 5 -size 141x100 plasma:grey50-white -colorspace Gray -depth 8 -colors 256 -type Palette
bmp bmp8_netscape_palette.bmp bmp3 netscape: -resize '161x90!' -type Palette -colors 64

# pnm NAME FORMAT CONVERT-ARGS...
pnm() {
  local name=$1 fmt=$2 kind
  shift 2
  "$im" "$@" "$fmt:$out/$name"
  kind=pnm
  [ "$fmt" = pam ] && kind=pam
  read -r row pixel at < <(probe "$kind" "$out/$name")
  local lens=$row
  [ "$pixel" -gt 1 ] && lens="$row,$pixel"
  local args="$*"
  add "$name" "$lens" "$at" image "convert ${args:0:40} $fmt:"
}
pnm pgm_gradient_256.pgm pgm -size 256x200 gradient:black-white -swirl 60 -depth 8
pnm ppm_rose_70.ppm ppm rose: -resize '70x46!'
pnm ppm_plasma_211.ppm ppm -seed 11 -size 211x90 plasma:red-blue -depth 8
pnm pgm16_logo_120.pgm pgm logo: -resize '120x110!' -colorspace Gray -depth 16
pnm pam_rgba_wizard_64.pam pam wizard: -resize '64x80!' -alpha set -channel A -fx 'i/w' +channel

# netpbm's own tools write the smallest header.
pgmramp -ellipse 190 120 >"$out/pgm_ramp_netpbm.pgm"
read -r row pixel at < <(probe pnm "$out/pgm_ramp_netpbm.pgm")
add pgm_ramp_netpbm.pgm "$row" "$at" image "pgmramp -ellipse 190 120"
ppmpat -randomseed=3 -madras 97 70 >"$out/ppm_madras_netpbm.ppm"
read -r row pixel at < <(probe pnm "$out/ppm_madras_netpbm.ppm")
add ppm_madras_netpbm.ppm "$row,$pixel" "$at" image "ppmpat -randomseed=3 -madras 97 70"

"$im" logo: -resize '100x80!' -compress None "tga:$out/tga_logo_100.tga"
read -r row pixel at < <(probe tga "$out/tga_logo_100.tga")
add tga_logo_100.tga "$row,$pixel" "$at" image "convert logo: -> tga"

# Raw pixels, no header.
"$im" wizard: -resize '120x100!' "rgb:$out/raw_rgb_wizard_120.raw"
add raw_rgb_wizard_120.raw "360,3" 0 image "convert wizard: -> rgb: 120 wide"
"$im" -size 75x100 pattern:checkerboard -fill '#3366cc80' -draw 'circle 37,50 37,5' -alpha set \
  "rgba:$out/raw_rgba_pattern_75.raw"
add raw_rgba_pattern_75.raw "300,4" 0 image "convert pattern:checkerboard -> rgba: 75 wide"
"$im" granite: -resize '203x200!' -colorspace Gray "gray:$out/raw_grey_granite_203.raw"
add raw_grey_granite_203.raw "203" 0 image "convert granite: -> gray: 203 wide"

# ---------------------------------------------------------------- database tables
# A table of places with words from a fixed text as names.
tr -cs 'A-Za-z' '\n' <"$gpl" | awk 'length($0) > 3 && ++n <= 300' >words.txt
awk -v OFS=, 'BEGIN { print "id,name,kind,x,y,pop" }
  { srand(NR); printf "%d,%s,%s,%.5f,%.5f,%d\n", NR, $1, (NR % 3 ? "town" : "village"),
    -10 + 20 * rand(), 40 + 15 * rand(), int(100000 * rand()) }' words.txt >places.csv
head -121 places.csv >places120.csv
ogr2ogr -f "ESRI Shapefile" -lco DBF_DATE_LAST_UPDATE=2023-11-14 \
  -oo X_POSSIBLE_NAMES=x -oo Y_POSSIBLE_NAMES=y -oo AUTODETECT_TYPE=YES places places.csv
cp places/places.dbf "$out/dbf_places_300.dbf"
read -r rec at < <(probe dbf "$out/dbf_places_300.dbf")
add dbf_places_300.dbf "$rec" "$at" table "ogr2ogr CSV -> ESRI Shapefile (.dbf, 6 fields)"
# The index: 100-byte header, then offset and length of each shape (8 bytes).
cp places/places.shx "$out/shx_places_300.shx"
add shx_places_300.shx 8 100 table "ogr2ogr CSV -> ESRI Shapefile (.shx)"
# Point shapes: 8-byte record header and 20 bytes of shape (type, x, y).
cp places/places.shp "$out/shp_points_300.shp"
add shp_points_300.shp 28 100 table "ogr2ogr CSV -> ESRI Shapefile (.shp points)"
# A narrower table of two fields only, and one with wide text.
ogr2ogr -f "ESRI Shapefile" -lco DBF_DATE_LAST_UPDATE=2023-11-14 -select id,pop \
  -oo AUTODETECT_TYPE=YES narrow places.csv
cp narrow/places.dbf "$out/dbf_narrow_2col.dbf"
read -r rec at < <(probe dbf "$out/dbf_narrow_2col.dbf")
add dbf_narrow_2col.dbf "$rec" "$at" table "ogr2ogr -select id,pop -> .dbf"
awk -F, -v OFS=, 'NR == 1 { print "code,label,note,when,amount"; next }
  { printf "%05d,%s %s,%s,%04d-%02d-%02d,%.2f\n", $1, toupper($2), $3, $3 "/" $2, 1990 + $1 % 30,
    1 + $1 % 12, 1 + $1 % 28, $6 / 100 }' places120.csv >ledger.csv
ogr2ogr -f "ESRI Shapefile" -lco DBF_DATE_LAST_UPDATE=2023-11-14 -oo AUTODETECT_TYPE=YES ledger ledger.csv
cp ledger/ledger.dbf "$out/dbf_ledger_wide.dbf"
read -r rec at < <(probe dbf "$out/dbf_ledger_wide.dbf")
add dbf_ledger_wide.dbf "$rec" "$at" table "ogr2ogr CSV (dates, text) -> .dbf"

# ---------------------------------------------------------------- archives
# Small files (each under 512 bytes): a 512-byte header block then one data
# block per member, so the pair (1024) lines up as well as the block.
mkdir -p notes
awk 'NR <= 600 { f = sprintf("notes/n%03d.txt", int((NR - 1) / 12)); print > f }' "$gpl"
for f in notes/*; do head -c 500 "$f" >"$f.cut" && mv "$f.cut" "$f"; done
stamp notes notes/*
tar --format=ustar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@"$SOURCE_DATE_EPOCH" \
  -cf "$out/tar_small_members.tar" notes
add tar_small_members.tar "512,1024" 0 archive "tar --format=ustar of 50 files < 512 bytes" \
  "a user wants the 512-byte block first; 1024 (header+data) lines up too"
# Members of many sizes: only the block lines up.
mkdir -p src
for n in 3 40 700 1500 90 2600 5 1200 333 4000 64 900; do
  awk -v n="$n" '{ s = s $0 "\n" } END { printf "%s", substr(s, 1, n) }' "$gpl" >"src/part$n"
done
stamp src src/*
tar --format=gnu --sort=name --owner=0 --group=0 --numeric-owner --mtime=@"$SOURCE_DATE_EPOCH" \
  -cf "$out/tar_mixed_sizes.tar" src
add tar_mixed_sizes.tar 512 0 archive "tar --format=gnu of 12 files of mixed sizes"

# ---------------------------------------------------------------- card decks
# Text lines padded with blanks to a fixed width and the newlines dropped.
dd if="$gpl" of="$out/cards_ascii_80.dat" conv=block cbs=80 status=none
add cards_ascii_80.dat 80 0 cards "dd conv=block cbs=80 < GPL-3"
awk 'NR > 200 && NR <= 560' "$gpl" >gpl_part.txt
dd if=gpl_part.txt of="$out/cards_ebcdic_80.dat" conv=ebcdic,block cbs=80 status=none
add cards_ebcdic_80.dat 80 0 cards "dd conv=ebcdic,block cbs=80 < GPL-3"
# Print lines: carriage control in column 1, then 132 columns of text.
fmt -w 120 "$gpl" | awk '{ printf "%s%s\n", (NR % 60 == 1 ? "1" : " "), $0 }' >print.txt
awk 'NR <= 420' print.txt >print_part.txt
dd if=print_part.txt of="$out/print_133.dat" conv=block cbs=133 status=none
add print_133.dat 133 0 cards "fmt -w 120 | awk (ASA column) | dd conv=block cbs=133"

# ---------------------------------------------------------------- login records
# utmpdump -r turns its own text form back into 384-byte records.
utmp_text() {
  awk -v n="$1" 'BEGIN {
    split("alice bob carol dave erin frank grace heidi", u, " ")
    for (i = 0; i < n; i++) {
      t = 1700000000 + i * 3671
      type = (i % 5 == 4) ? 8 : 7
      printf "[%d] [%05d] [ts/%d] [%-8s] [pts/%-8d] [%-20s] [192.0.2.%-7d] [%s,%06d+00:00]\n",
        type, 1000 + i * 7, i % 10, u[1 + i % 8], i % 10, "host" (i % 13) ".example.org", 1 + i % 250,
        strftime("%Y-%m-%dT%H:%M:%S", t, 1), (i * 7919) % 1000000
    }
  }'
}
utmp_text 120 | utmpdump -r >"$out/wtmp_120.dat" 2>/dev/null
add wtmp_120.dat 384 0 login "utmpdump -r (120 records)"
utmp_text 200 | utmpdump -r >"$out/wtmp_200.dat" 2>/dev/null
add wtmp_200.dat 384 0 login "utmpdump -r (200 records, past the read limit)"

# ---------------------------------------------------------------- no structure
# Bytes with nothing to line up: the finder must say there is none.
python3 -c 'import random, sys; random.seed(20231114); sys.stdout.buffer.write(random.randbytes(40000))' \
  >"$out/random_40000.bin"
add random_40000.bin - - none "python3 random.seed(20231114).randbytes"
head -c 70000 /dev/zero |
  openssl enc -aes-128-ctr -nosalt -K 000102030405060708090a0b0c0d0e0f -iv 0 >"$out/random_aesctr_70000.bin"
add random_aesctr_70000.bin - - none "openssl enc -aes-128-ctr < /dev/zero (fixed key)"
gzip -9n <"$gpl" >"$out/gpl.gz"
add gpl.gz - - none "gzip -9n GPL-3"
xz -9 <"$gpl" >"$out/gpl.xz"
add gpl.xz - - none "xz -9 GPL-3"
bzip2 -9 <"$gpl" >"$out/gpl.bz2"
add gpl.bz2 - - none "bzip2 -9 GPL-3"
head -c 5000 /dev/zero | tr '\0' 'A' >"$out/one_byte_A.bin"
add one_byte_A.bin - - none "5000 times A (tr)"
head -c 20000 /dev/zero >"$out/zeros_20000.bin"
add zeros_20000.bin - - none "head -c 20000 /dev/zero"
: >"$out/empty.bin"
add empty.bin - - none "empty file"
printf 'x' >"$out/tiny_1.bin"
add tiny_1.bin - - none "printf x"
printf 'abcab' >"$out/tiny_5.bin"
add tiny_5.bin - - none "printf abcab"
utmp_text 1 | utmpdump -r >"$out/wtmp_one_record.dat" 2>/dev/null
add wtmp_one_record.dat - - none "utmpdump -r, one 384-byte record (shorter than two)"
