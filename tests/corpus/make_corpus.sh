#!/usr/bin/env bash
# Regenerates tests/corpus/files/ and tests/corpus/manifest.tsv from scratch
# with ordinary tools from Debian packages.  Run by hand; CI uses the
# committed files and needs none of these tools.
#
# Every expected length and offset is read back from the generated file's own
# format (probe.py, readelf, dumpe2fs, the tool's arithmetic), never typed in.
set -euo pipefail
export GDAL_PAM_ENABLED=NO LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=1700000000 E2FSPROGS_FAKE_TIME=1700000000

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
wav wav_mono24_8k.wav 8000 1 24 signed "0.6 sine 150-450" "0.4 pluck F2" "0.2 sine 0" "0.8 noise tremolo 3 95"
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
pnm pgm16_logo_120.pgm pgm logo: -resize '120x110!' -colorspace Gray -depth 16
pnm pam_rgba_wizard_64.pam pam wizard: -resize '64x80!' -alpha set -channel A -fx 'i/w' +channel

pnm ppm16_plasma_211.ppm ppm -seed 11 -size 211x40 plasma:red-blue -depth 16

# Formats with headers of other shapes: Sun raster (rows padded to 16 bits),
# SGI (one channel after another, 512-byte header), FITS (2880-byte blocks).
"$im" rose: -resize '75x100!' "sun:$out/sun_rose_75.ras"
read -r row pixel at < <(probe sun "$out/sun_rose_75.ras")
add sun_rose_75.ras "$row,$pixel" "$at" image "convert rose: -> sun: 75 wide (rows padded)"
"$im" -seed 4 -size 120x90 plasma:green-yellow -depth 8 -compress None "sgi:$out/sgi_plasma_120.sgi"
read -r row at < <(probe sgi "$out/sgi_plasma_120.sgi")
add sgi_plasma_120.sgi "$row" "$at" image "convert plasma: -compress None -> sgi: (planar)"
"$im" logo: -resize '160x120!' -colorspace Gray -depth 8 "fits:$out/fits_logo_160.fits"
read -r row at < <(probe fits "$out/fits_logo_160.fits")
add fits_logo_160.fits "$row" "$at" image "convert logo: -> fits: 8-bit grey"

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
"$im" -size 75x64 pattern:checkerboard -fill '#3366cc80' -draw 'circle 37,32 30,5' -alpha set \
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
# MapInfo's table file is of the same family, with narrower fields.
ogr2ogr -f "MapInfo File" mapinfo "$out/dbf_narrow_2col.dbf"
cp mapinfo/dbf_narrow_2col.dat "$out/mapinfo_2col.dat"
read -r rec at < <(probe dbf "$out/mapinfo_2col.dat")
add mapinfo_2col.dat "$rec" "$at" table "ogr2ogr -f 'MapInfo File' (.dat)"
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
add tar_small_members.tar "512,1024" 0 archive "tar --format=ustar of a folder of 50 files < 512 bytes" \
  "512-byte block first; header+data pairs (1024) follow the folder header: 1024@512"
# Members of many sizes: only the block lines up.
mkdir -p src
for n in 3 40 700 1500 90 2600 5 1200 333 4000 64 900; do
  awk -v n="$n" '{ s = s $0 "\n" } END { printf "%s", substr(s, 1, n) }' "$gpl" >"src/part$n"
done
stamp src src/*
tar --format=gnu --sort=name --owner=0 --group=0 --numeric-owner --mtime=@"$SOURCE_DATE_EPOCH" \
  -cf "$out/tar_mixed_sizes.tar" src
add tar_mixed_sizes.tar 512 0 archive "tar --format=gnu of 12 files of mixed sizes"

# cpio (newc) of files with names of one length and contents of one size:
# a 110-byte header, the name padded to 4, the data padded to 4.
mkdir -p cp
for i in $(seq 10 69); do
  awk -v i="$i" 'NR >= i && NR < i + 40' "$gpl" | head -c 180 >"cp/item$i"
  [ "$(wc -c <"cp/item$i")" -eq 180 ]
done
stamp cp cp/*
(cd cp && printf '%s\n' item* | cpio -o -H newc --reproducible --quiet) >"$out/cpio_newc_equal.cpio"
# Each member: 110 + name "itemNN" and its NUL (7) padded to 4, then the data.
namepad=$(( (110 + 7 + 3) / 4 * 4 - 110 ))
add cpio_newc_equal.cpio $((110 + namepad + 180)) 0 archive "cpio -o -H newc of 60 equal files"
# ar of members of one size: "!<arch>\n", then a 60-byte header and the data.
mkdir -p arm
for i in $(seq 100 159); do
  awk -v i="$i" 'NR >= i && NR < i + 30' "$gpl" | head -c 200 >"arm/m$i.txt"
  [ "$(wc -c <"arm/m$i.txt")" -eq 200 ]
done
stamp arm/*
(cd arm && ar rcD "$out/ar_equal_members.a" m*.txt)
add ar_equal_members.a 260 8 archive "ar rcD of 60 members of 200 bytes"

# ---------------------------------------------------------------- file systems
# Payload for the file systems: many files of a few clusters each.
mkdir -p fsfiles
for i in $(seq 1 200); do
  awk -v i="$i" 'NR >= i % 500 && NR < i % 500 + 16 * (1 + i % 9)' "$gpl" >"fsfiles/F$(printf %04d "$i").TXT"
done
stamp fsfiles fsfiles/*
mkfs.fat -C -F 16 -s 1 -i 1234abcd --invariant -n CORPUS fat16.img 4096 >/dev/null
mcopy -m -i fat16.img fsfiles/* ::/
read -r fat_at _ root_at root_bytes < <(probe fat fat16.img)
# The root directory: 32-byte entries.
dd if=fat16.img of="$out/fat16_rootdir.bin" bs=1 skip="$root_at" count="$root_bytes" status=none
add fat16_rootdir.bin 32 0 fs "mkfs.fat -F 16, mcopy 200 files; dd of the root directory"
# From the start of the image through the used part of the first FAT: the
# reserved sectors are the header, then 2-byte FAT entries.
read -r used _ < <(probe fat_used fat16.img 2)
dd if=fat16.img of="$out/fat16_head_fat.bin" bs=512 count=$(((fat_at + used) / 512)) status=none
add fat16_head_fat.bin 2 "$fat_at" fs "mkfs.fat -F 16, mcopy; dd of the boot sector and FAT"
mkfs.fat -C -F 32 -s 1 -i 5678ef01 --invariant -n CORPUS32 fat32.img 40960 >/dev/null
mcopy -m -i fat32.img fsfiles/* ::/
read -r fat_at _ < <(probe fat fat32.img)
# The first FAT's used part: 4-byte entries.
read -r used _ < <(probe fat_used fat32.img 4)
dd if=fat32.img of="$out/fat32_fat.bin" bs=512 skip=$((fat_at / 512)) count=$((used / 512)) status=none
add fat32_fat.bin 4 0 fs "mkfs.fat -F 32, mcopy; dd of the FAT"

# ext2 inode tables, found with dumpe2fs, at both inode sizes.
inode_table() {
  local isize=$1 name=$2 img=ext2_$1.img first last bs=1024
  rm -f "$img"
  mke2fs -q -t ext2 -b $bs -I "$isize" -N 240 -U 0b1f7a2c-1111-4222-8333-444455556666 \
    -E root_owner=0:0,hash_seed=0b1f7a2c-1111-4222-8333-444455556666 -d fsfiles "$img" 4096 2>/dev/null
  # The copied files' change times are those of this run: set them to the
  # fixed date, as every other time in the image is.
  {
    for f in / /lost+found fsfiles/*; do
      for field in atime ctime mtime; do echo "sif /${f#fsfiles/} $field @$SOURCE_DATE_EPOCH"; done
    done
  } | sed 's|//|/|' >times.cmd
  debugfs -w -f times.cmd "$img" >/dev/null 2>&1
  IFS=- read -r first last < <(dumpe2fs "$img" 2>/dev/null | awk '/Inode table at/ { print $4; exit }')
  [ "$(dumpe2fs -h "$img" 2>/dev/null | awk '/^Inode size/ { print $3 }')" = "$isize" ]
  dd if="$img" of="$out/$name" bs=$bs skip="$first" count=$((last - first + 1)) status=none
  add "$name" "$isize" 0 fs "mke2fs -I $isize -d (200 files); dd of the inode table"
}
inode_table 128 ext2_inodes_128.bin
inode_table 256 ext2_inodes_256.bin

# ---------------------------------------------------------------- object files
# A source with many functions, globals and calls between them.
awk 'BEGIN {
  print "#include <stdio.h>"
  for (i = 0; i < 160; i++) printf "int counter_%d = %d;\n", i, i * 3
  for (i = 0; i < 160; i++) {
    printf "int step_%d(int x) { counter_%d += x; return printf(\"%%d\\n\", x + counter_%d)", i, i, (i * 7) % 160
    if (i) printf " + step_%d(x - 1)", i - 1
    print "; }"
  }
}' >many.c
seq 1 300 | awk '{ printf "int api_%d(int x) { return x * %d; }\n", $1, $1 * 13 % 97 }' >lib.c
gcc -O1 -c -ffunction-sections -fno-asynchronous-unwind-tables many.c -o many64.o
gcc -O1 -c -fno-asynchronous-unwind-tables many.c -o many64_one.o
gcc -O1 -c -m32 -fno-asynchronous-unwind-tables many.c -o many32.o
gcc -O1 -shared -fPIC lib.c -o lib64.so
printf 'int main(void) { return 0; }\n' >main.c
gcc -O1 main.c -o main64
# section FILE NAME OUT: dd the section, checked against its entry size.
section() {
  local file=$1 sec=$2 name=$3 want=$4 off size es
  read -r off size es < <(readelf -S -W "$file" | sed 's/^ *\[ *[0-9]*\]//' |
    awk -v s="$sec" '$1 == s { print $4, $5, $6 }')
  [ $((16#$es)) -eq "$want" ]
  dd if="$file" of="$out/$name" bs=1 skip=$((16#$off)) count=$((16#$size)) status=none
  add "$name" "$want" 0 object "gcc; dd of $sec at its readelf -S offset"
}
section many64.o .symtab elf64_symtab.bin 24
section many64_one.o .rela.text elf64_rela_text.bin 24
section many32.o .symtab elf32_symtab.bin 16
section many32.o .rel.text elf32_rel_text.bin 8
section lib64.so .dynsym elf64_dynsym.bin 24
# The section header table of an object with hundreds of sections.
read -r shoff < <(readelf -h -W many64.o | awk '/Start of section headers/ { print $5 }')
read -r shnum < <(readelf -h -W many64.o | awk '/Number of section headers/ { print $5 }')
dd if=many64.o of="$out/elf64_shdrs.bin" bs=1 skip="$shoff" count=$((shnum * 64)) status=none
add elf64_shdrs.bin 64 0 object "gcc -ffunction-sections; dd of the section headers"
# An executable's ELF header and program headers: 64 bytes, then 56 each.
read -r phoff < <(readelf -h -W main64 | awk '/Start of program headers/ { print $5 }')
read -r phnum < <(readelf -h -W main64 | awk '/Number of program headers/ { print $5 }')
head -c $((phoff + phnum * 56)) main64 >"$out/elf64_phdrs_head.bin"
add elf64_phdrs_head.bin 56 "$phoff" object "gcc main.c; head -c of ELF header and program headers"

# ---------------------------------------------------------------- fixed-width text
# Lines of one width, newline included; probe checks every line.
text() {
  local name=$1 made=$2
  read -r width at < <(probe lines "$out/$name")
  add "$name" "$width" "$at" text "$made"
}
head -c 2400 "$out/bmp24_rose_101.bmp" | xxd >"$out/xxd_bmp.txt"
text xxd_bmp.txt "head -c 2400 rose.bmp | xxd"
head -c 1536 "$out/elf64_symtab.bin" | xxd -c 12 -g 4 >"$out/xxd_c12_symtab.txt"
text xxd_c12_symtab.txt "xxd -c 12 -g 4 (symtab)"
head -c 3072 "$out/wav_stereo16_8k.wav" | hexdump -C -v | awk 'length($0) > 10' >"$out/hexdump_C_wav.txt"
text hexdump_C_wav.txt "hexdump -C -v, without the final offset line"
head -c 2048 "$out/dbf_places_300.dbf" | od -A d -t u1 -w8 -v | awk 'NF > 1' >"$out/od_u1_dbf.txt"
text od_u1_dbf.txt "od -A d -t u1 -w8 -v, without the final offset line"
awk -F, 'NR > 1 { printf "%-6d%-20.20s%-8s%10.4f%10.4f%9d\n", $1, $2, $3, $4, $5, $6 }' places.csv \
  >"$out/table_awk_printf.txt"
text table_awk_printf.txt "awk printf fixed columns of a CSV"
# column pads every column but the last to its widest entry; the last is
# a number of fixed width, so every line has one length.
awk -F, 'NR > 1 && NR <= 400 { printf "%s %s %s %07d\n", $2, $3, ($6 % 2 ? "odd" : "even"), $6 }' places.csv |
  column -t >"$out/column_t.txt"
text column_t.txt "awk | column -t, last column of fixed width"
(cd fsfiles && sha256sum F0*.TXT) | awk 'NR <= 150' >"$out/sha256sums.txt"
text sha256sums.txt "sha256sum of files with names of one length"
seq -w 100000 106999 >"$out/seq_w.txt"
text seq_w.txt "seq -w 100000 106999"

# ---------------------------------------------------------------- fonts
# PC screen fonts: a header, then one glyph of charsize bytes per character
# (then, in some, a Unicode table after the glyphs).
font() {
  local src=/usr/share/consolefonts/$1 name=$2
  gzip -dc "$src" >"$out/$name"
  read -r glyph at < <(probe psf "$out/$name")
  add "$name" "$glyph" "$at" font "gzip -dc consolefonts/$1"
}
font Lat15-Fixed16.psf.gz psf1_lat15_fixed16.psf
font FullGreek-VGA14.psf.gz psf1_greek_vga14.psf
font Uni2-TerminusBold20x10.psf.gz psf2_terminus20x10.psf

# ---------------------------------------------------------------- captures
# UDP packets of one size, with fixed times: a 24-byte file header, then a
# 16-byte packet header and the packet.
awk 'BEGIN {
  for (p = 0; p < 300; p++) {
    printf "2023-11-14 22:13:%02d.%06d\n", p % 60, (p * 104729) % 1000000
    printf "000000"
    for (i = 0; i < 48; i++) printf " %02x", (i < 4 ? int(p / 2 ^ (8 * (3 - i))) % 256 : (p * 31 + i * i) % 256)
    print ""
  }
}' >packets.txt
text2pcap -q -F pcap -t "%Y-%m-%d %H:%M:%S." -u 5000,6000 packets.txt "$out/udp_equal.pcap"
read -r rec at < <(probe pcap "$out/udp_equal.pcap")
add udp_equal.pcap "$rec" "$at" capture "text2pcap -F pcap -u (300 packets of 48 bytes)"

# ---------------------------------------------------------------- rasters
# Elevation-like grids from GDAL: a header, then rows (or columns) of samples.
"$im" -seed 3 -size 90x60 plasma:grey20-grey80 -colorspace Gray -depth 16 "pgm:dem.pgm"
gdal_translate -q -of LAN -ot Int16 dem.pgm "$out/lan_dem_90.lan"
read -r row at < <(probe tail_raster "$out/lan_dem_90.lan" 60 180)
add lan_dem_90.lan "180,2" "$at" raster "gdal_translate -of LAN -ot Int16 (90x60)"
gdal_translate -q -of BT -ot Int16 dem.pgm "$out/bt_dem_cols.bt"
read -r _ at < <(probe tail_raster "$out/bt_dem_cols.bt" 90 120)
add bt_dem_cols.bt "120,2" "$at" raster "gdal_translate -of BT -ot Int16 (columns of 60)"
gdal_translate -q -of GS7BG -ot Float64 -srcwin 0 0 50 40 dem.pgm "$out/gs7bg_dem_50.grd"
read -r row at < <(probe gs7bg "$out/gs7bg_dem_50.grd")
add gs7bg_dem_50.grd "$row,8" "$at" raster "gdal_translate -of GS7BG -ot Float64 (50x40)"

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
  openssl enc -aes-128-ctr -nosalt -K 000102030405060708090a0b0c0d0e0f -iv 00000000000000000000000000000000 >"$out/random_aesctr_70000.bin"
add random_aesctr_70000.bin - - none "openssl enc -aes-128-ctr < /dev/zero (fixed key)"
gzip -9n <"$gpl" >"$out/gpl.gz"
add gpl.gz - - none "gzip -9n GPL-3"
xz -9 <"$gpl" >"$out/gpl.xz"
add gpl.xz - - none "xz -9 GPL-3"
bzip2 -9 <"$gpl" >"$out/gpl.bz2"
add gpl.bz2 - - none "bzip2 -9 GPL-3"
head -c 5000 /dev/zero | tr '\0' 'A' >"$out/one_byte_A.bin"
add one_byte_A.bin - - none "5000 times A (tr)"
head -c 3000 /dev/zero >"$out/zeros_3000.bin"
add zeros_3000.bin - - none "head -c 3000 /dev/zero"
: >"$out/empty.bin"
add empty.bin - - none "empty file"
printf 'x' >"$out/tiny_1.bin"
add tiny_1.bin - - none "printf x"
printf 'abcab' >"$out/tiny_5.bin"
add tiny_5.bin - - none "printf abcab"
utmp_text 1 | utmpdump -r >"$out/wtmp_one_record.dat" 2>/dev/null
add wtmp_one_record.dat - - none "utmpdump -r, one 384-byte record (shorter than two)"
