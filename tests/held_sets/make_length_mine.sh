#!/usr/bin/env bash
# A second held-out set for the record-length ranking, from the field sets'
# Perl-packed structs and ffmpeg/sfdisk files (their record length and header
# from the same truth) and files without records from the machine itself.
set -euo pipefail
out=$1; perl_set=$2; other_set=$3
mkdir -p "$out/files"; manifest=$out/manifest.tsv
echo -e '#file\tlengths\toffset\tkind\tmade_by\tnotes' >"$manifest"
while IFS=$'\t' read -r file length offset kind made_by fields; do
  [[ $file == \#* ]] && continue
  cp "$perl_set/files/$file" "$out/files/"
  echo -e "$file\t$length\t$offset\ttable\t$made_by\t" >>"$manifest"
done <"$perl_set/manifest.tsv"
while IFS=$'\t' read -r file length offset kind made_by fields; do
  [[ $file == \#* ]] && continue
  cp "$other_set/files/$file" "$out/files/"
  lengths=$length
  if [[ $kind == audio ]]; then
    sample=${fields%%,*}; sample=${sample#*:}; sample=${sample%%:*}
    [[ $sample != "$length" ]] && lengths="$length,$sample"
  fi
  echo -e "$file\t$lengths\t$offset\t$kind\t$made_by\t" >>"$manifest"
done <"$other_set/manifest.tsv"
cd "$out/files"
n=0
for text in /usr/share/common-licenses/Apache-2.0 /usr/share/common-licenses/MPL-2.0 /usr/share/common-licenses/Artistic \
            /etc/services /usr/share/perl5/Debian/DebConf/Config.pm; do
  [[ -f $text ]] || continue
  name=$(printf 'text_%02d.txt' $n); n=$((n+1)); head -c 60000 "$text" >"$name"
  echo -e "$name\t-\t-\tnone\tplain text with lines of varying length ($text)\t" >>"$manifest"
  gzip -9n <"$text" | head -c 3000 >"$name.gz"
  echo -e "$name.gz\t-\t-\tnone\tgzip -9 (first 3000 bytes)\t" >>"$manifest"
done
for size in 700 4000 30000; do
  name=zeros_$size.bin; head -c $size /dev/zero >"$name"; printf 'end\x01' | dd of="$name" bs=1 seek=$((size / 3)) conv=notrunc status=none
  echo -e "$name\t-\t-\tnone\tnearly all zero bytes, a mark inside\t" >>"$manifest"
  name=random_$size.bin; openssl rand -out "$name" $size 2>/dev/null || head -c $size /dev/urandom >"$name"
  echo -e "$name\t-\t-\tnone\trandom bytes\t" >>"$manifest"
done
