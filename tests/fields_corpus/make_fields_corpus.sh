#!/usr/bin/env bash
# Regenerates the fields corpus with real tools from Debian packages:
#
#   make_fields_corpus.sh                 tests/fields_corpus/files/ and manifest.tsv
#   make_fields_corpus.sh dev DIR [N]     the development set (default 400 files)
#   make_fields_corpus.sh held DIR [N]    the held-out set (default 300 files);
#                                         its checksums go to held_out.tsv here
#   make_fields_corpus.sh extra DIR [N]   more development files of varied
#                                         content and layout (default 200)
#   make_fields_corpus.sh extra2 DIR [N]  the same kinds at other seeds, to
#                                         check what was tuned on extra
#
# Run by hand; CI uses the committed files and needs none of these tools.
# Every true layout is read back from the generated file's own header or
# the documented struct it follows (fields_probe.py), never typed in. Fixed
# seeds: the same tools give the same bytes.
set -euo pipefail
export LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=1700000000 GDAL_PAM_ENABLED=NO PYTHONHASHSEED=0 PYTHONDONTWRITEBYTECODE=1

here=$(cd "$(dirname "$0")" && pwd)
# Debian's interpreter, which has Debian's numpy and astropy.
python=/usr/bin/python3
set_name=${1:-committed}
case $set_name in
  committed)
    rm -rf "$here/files"
    "$python" "$here/make_fields_corpus.py" committed "$here/files"
    mv "$here/files/manifest.tsv" "$here/manifest.tsv"
    rm "$here/files/sha256.tsv"
    ;;
  dev | held | extra | extra2)
    out=${2:?usage: make_fields_corpus.sh dev|held|extra|extra2 DIR [COUNT]}
    case $set_name in dev) count=${3:-400} ;; held) count=${3:-300} ;; *) count=${3:-200} ;; esac
    rm -rf "$out"
    "$python" "$here/make_fields_corpus.py" "$set_name" "$out" "$count"
    if [ "$set_name" = held ]; then cp "$out/sha256.tsv" "$here/held_out.tsv"; fi
    ;;
  *)
    echo "make_fields_corpus.sh: unknown set '$set_name'" >&2
    exit 2
    ;;
esac
