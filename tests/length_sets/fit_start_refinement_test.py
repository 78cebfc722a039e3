#!/usr/bin/env python3
"""The start refinement's fit judges each file at the length the ranking
put first only where that length is accepted, keeps the rest of the
manifest's rows as they were, and writes constants the refinement reads."""
import os
import re
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leave the source tree as it was
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fit_start_refinement  # noqa: E402

VERBOSE = """\
   dev  length-dev/wav_0001_2ch16.wav want 4,2@44         got 2@44(0.98) 8@44(0.61)
!! dev  length-dev/bmp_0002_d24.bmp want 1884,3@54      got 3@37(0.99) 1884@37(0.64)
!! dev  length-dev/uu_0000_random.uue want 62@31          got 434@30(0.57) 62@30(0.00)
!! dev  length-dev/wav_0005_2ch32.wav want 8,4@58         got -
   dev  length-dev/zeros_0071.bin want -              got -
ranking   top-1 2/5 (40 %)
"""

MANIFEST = [
    "#file\tlengths\toffset\tkind\tmade_by\tnotes\n",
    "wav_0001_2ch16.wav\t4,2\t44\taudio\tsox\t\n",
    "bmp_0002_d24.bmp\t1884,3\t54\timage\tconvert\t\n",
    "uu_0000_random.uue\t62\t31\ttext\tuuencode\t\n",
]


class StartRefinementFit(unittest.TestCase):
    def test_only_accepted_first_lengths_are_kept(self):
        self.assertEqual(
            fit_start_refinement.first_lengths(VERBOSE),
            {"wav_0001_2ch16.wav": "2", "bmp_0002_d24.bmp": "3"})

    def test_rows_of_chosen_files_get_their_first_length(self):
        rows = fit_start_refinement.manifest_with_lengths(
            MANIFEST, {"wav_0001_2ch16.wav": "2", "bmp_0002_d24.bmp": "3"})
        self.assertEqual(rows, [
            MANIFEST[0],
            "wav_0001_2ch16.wav\t2\t44\taudio\tsox\t\n",
            "bmp_0002_d24.bmp\t3\t54\timage\tconvert\t\n",
        ])

    def test_constants_are_written_as_the_refinement_reads_them(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "constants.inc")
            fit_start_refinement.write_constants(1 / 16, 0.4, path)
            with open(path) as written:
                text = written.read()
        values = dict(re.findall(r"constexpr double (\w+) = ([0-9.e-]+);", text))
        self.assertEqual(values, {"header_pseudo_count": "0.0625", "header_byte_bits": "0.4"})


if __name__ == "__main__":
    unittest.main()
