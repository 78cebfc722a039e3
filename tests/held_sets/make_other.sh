#!/usr/bin/env bash
# Held-out record files from tools the development corpus does not use:
# ffmpeg's PCM encoders (float and integer samples in WAV, AU, AIFF, W64)
# and sfdisk's GPT. Truth: the sample format given to the encoder, and the
# documented 128-byte partition entry; offsets read from the files' chunks.
set -euo pipefail
out=$1; mkdir -p "$out/files"; cd "$out/files"
manifest=$out/manifest.tsv
echo -e '#file\tlength\toffset\tkind\tmade_by\tfields' >"$manifest"
i=0
find_data() { # offset of the bytes after a "data" chunk header (RIFF) or the w64 data GUID
  python3 - "$1" "$2" <<'PY'
import sys
b=open(sys.argv[1],'rb').read()
kind=sys.argv[2]
if kind=='wav':
    p=12
    while p+8<=len(b):
        cid=b[p:p+4]; size=int.from_bytes(b[p+4:p+8],'little')
        if cid==b'data': print(p+8); break
        p+=8+size+(size&1)
elif kind=='au':
    print(int.from_bytes(b[4:8],'big'))
elif kind=='aiff':
    p=12
    while p+8<=len(b):
        cid=b[p:p+4]; size=int.from_bytes(b[p+4:p+8],'big')
        if cid==b'SSND': print(p+16+int.from_bytes(b[p+8:p+12],'big')); break
        p+=8+size+(size&1)
elif kind=='w64':
    p=40
    while p+24<=len(b):
        size=int.from_bytes(b[p+16:p+24],'little')
        if b[p:p+4]==b'data': print(p+24); break
        p+=(size+7)//8*8
PY
}
for encoding in "wav pcm_f32le f32le 4" "wav pcm_s24le bytes 3" "au pcm_f32be f32be 4" "au pcm_s32be i32be 4" \
            "aiff pcm_s16be i16be 2" "w64 pcm_s16le i16le 2" "wav pcm_f64le f64le 8" "aiff pcm_s32be i32be 4"; do
  set -- $encoding; container=$1 codec=$2 type=$3 size=$4
  for channels in 1 2 3; do
    name=$(printf 'ffmpeg_%02d.%s' $i $container); i=$((i+1))
    freq=$((200 + 97 * i))
    ffmpeg -v error -y -f lavfi -i "sine=frequency=$freq:sample_rate=11025:duration=1.3" \
      -af "volume=0.$((3 + i % 6))" -ac $channels -c:a $codec -f $container "$name"
    offset=$(find_data "$name" $container)
    fields=; for ((c = 0; c < channels; c++)); do fields+="${fields:+,}$((c * size)):$size:$type:-"; done
    [[ $type == bytes ]] && fields=$(for ((c = 0; c < channels; c++)); do printf '%s%d:3:bytes:-' "$([[ $c -gt 0 ]] && echo ,)" $((c * 3)); done)
    echo -e "$name\t$((channels * size))\t$offset\taudio\tffmpeg -c:a $codec -ac $channels\t$fields" >>"$manifest"
  done
done
for parts in 30 77 128; do
  name=$(printf 'sfdisk_gpt_%02d.img' $i); i=$((i+1))
  truncate -s 0 "$name"; truncate -s 200M "$name"
  { echo "label: gpt"; for ((p = 0; p < parts; p++)); do echo "size=1M, name=\"part$p-$RANDOM\""; done; } |
    sfdisk -q "$name" >/dev/null 2>&1 || true
  dd if="$name" of="$name.cut" bs=512 count=40 status=none; mv "$name.cut" "$name"
  echo -e "$name\t128\t1024\tdisk\tsfdisk, $parts partitions\t0:16:bytes:-,16:16:bytes:-,32:8:u64le:-,40:8:u64le:-,48:8:u64le:flags,56:72:text:-" >>"$manifest"
done
