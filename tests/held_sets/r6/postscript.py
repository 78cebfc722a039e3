"""A PostScript drawing of random boxes, circles, lines and words, for
ghostscript to render at a random size."""
import random


def drawing(rng: random.Random, width, height, words):
    out = ["%!PS", f"{rng.random():.3f} {rng.random():.3f} {rng.random():.3f} setrgbcolor",
           f"0 0 moveto {width} 0 lineto {width} {height} lineto 0 {height} lineto fill"]
    for _ in range(rng.randint(4, 30)):
        colour = " ".join(f"{rng.random():.3f}" for _ in range(3))
        x, y = rng.uniform(0, width), rng.uniform(0, height)
        shape = rng.choice(["box", "circle", "line", "word"])
        if shape == "box":
            out.append(f"{colour} setrgbcolor {x:.1f} {y:.1f} {rng.uniform(2, width / 2):.1f} "
                       f"{rng.uniform(2, height / 2):.1f} rectfill")
        elif shape == "circle":
            out.append(f"{colour} setrgbcolor newpath {x:.1f} {y:.1f} {rng.uniform(2, min(width, height) / 3):.1f} "
                       "0 360 arc fill")
        elif shape == "line":
            out.append(f"{colour} setrgbcolor {rng.uniform(0.5, 6):.1f} setlinewidth newpath {x:.1f} {y:.1f} moveto "
                       f"{rng.uniform(0, width):.1f} {rng.uniform(0, height):.1f} lineto stroke")
        else:
            out.append(f"{colour} setrgbcolor /Helvetica findfont {rng.uniform(6, 30):.0f} scalefont setfont "
                       f"{x:.1f} {y:.1f} moveto ({rng.choice(words)}) show")
    return "\n".join(out + ["showpage"]) + "\n"
