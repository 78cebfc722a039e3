#!/usr/bin/env python3
"""The confidence fit recovers the model its rows were drawn from, and writes
every weight, in the order the ranking reads them."""
import os
import random
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leave the source tree as it was
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fit_confidence  # noqa: E402

TRUE_WEIGHTS = [-0.5, 1.5, -1.0, 0.5, 0.8, 0.0, -0.6, 0.0, 0.4, 0.0]  # 1, x, x[i] * x[j]


def drawn_rows(count, seed):
    generator = random.Random(seed)
    rows = []
    for n in range(count):
        x = [generator.gauss(0, 1) for _ in range(3)]
        z = sum(w * v for w, v in zip(TRUE_WEIGHTS, fit_confidence.expanded(x)))
        accepted = 1 if generator.random() < fit_confidence.sigmoid(z) else 0
        rows.append("file_%d\t%d\t%s\n" % (n, accepted, "\t".join("%.6g" % v for v in x)))
    return rows


class ConfidenceFit(unittest.TestCase):
    def test_products_follow_the_features_outer_first(self):
        self.assertEqual(fit_confidence.expanded([2.0, 3.0]), [1.0, 2.0, 3.0, 4.0, 6.0, 9.0])

    def test_recovers_the_weights_the_rows_were_drawn_from(self):
        with tempfile.TemporaryDirectory() as folder:
            features = os.path.join(folder, "features.tsv")
            with open(features, "w") as out:
                out.writelines(drawn_rows(6000, 7))
            weights = fit_confidence.fit(fit_confidence.read(features))
        self.assertEqual(len(weights), len(TRUE_WEIGHTS))
        for fitted, true in zip(weights, TRUE_WEIGHTS):
            self.assertAlmostEqual(fitted, true, delta=0.2)

    def test_writes_every_weight_as_an_array(self):
        with tempfile.TemporaryDirectory() as folder:
            features = os.path.join(folder, "features.tsv")
            model = os.path.join(folder, "model.inc")
            with open(features, "w") as out:
                out.writelines(drawn_rows(500, 8))
            argv = sys.argv
            sys.argv = ["fit_confidence.py", features, model]
            try:
                fit_confidence.main()
            finally:
                sys.argv = argv
            text = open(model).read()
        self.assertIn("constexpr double confidence_weights[] = {", text)
        body = text.split("{", 1)[1].split("}", 1)[0]
        self.assertEqual(len(body.split(",")), len(TRUE_WEIGHTS))


if __name__ == "__main__":
    unittest.main()
