"""Random POV-Ray scenes and gnuplot plots for the seventh length set."""


def colour(rng):
    return f"rgb <{rng.random():.3f}, {rng.random():.3f}, {rng.random():.3f}>"


def scene(rng):
    """A camera, a light or two, a floor and a few spheres, boxes and cones."""
    parts = [f"camera {{ location <{rng.uniform(-4, 4):.2f}, {rng.uniform(1, 5):.2f}, {rng.uniform(-9, -4):.2f}> "
             f"look_at <0, {rng.uniform(0, 1.5):.2f}, 0> }}",
             f"light_source {{ <{rng.uniform(-8, 8):.1f}, {rng.uniform(4, 12):.1f}, {rng.uniform(-8, 0):.1f}> "
             f"color rgb 1 }}",
             f"background {{ color {colour(rng)} }}",
             f"plane {{ y, 0 pigment {{ checker color {colour(rng)} color {colour(rng)} scale "
             f"{rng.uniform(0.3, 2):.2f} }} }}"]
    for _ in range(rng.randint(1, 7)):
        x, z, size = rng.uniform(-3, 3), rng.uniform(-2, 4), rng.uniform(0.2, 1.2)
        shape = rng.choice(["sphere", "box", "cone"])
        if shape == "sphere":
            body = f"sphere {{ <{x:.2f}, {size:.2f}, {z:.2f}>, {size:.2f}"
        elif shape == "box":
            body = f"box {{ <{x - size:.2f}, 0, {z - size:.2f}>, <{x + size:.2f}, {2 * size:.2f}, {z + size:.2f}>"
        else:
            body = f"cone {{ <{x:.2f}, 0, {z:.2f}>, {size:.2f}, <{x:.2f}, {3 * size:.2f}, {z:.2f}>, 0"
        parts.append(f"{body} pigment {{ color {colour(rng)} }} finish {{ phong {rng.random():.2f} }} }}")
    return "\n".join(parts) + "\n"


def plot(rng, terminal, width, height, output):
    """A gnuplot script drawing a few curves or points into `output`."""
    curves = rng.sample(["sin(x)", "cos(2*x)*exp(-x/8)", "x**2/40", "log(abs(x)+1)", "tanh(x/3)",
                         "besj0(x)", "sin(x)/(x+0.1)", "floor(x)/3"], rng.randint(1, 4))
    styles = rng.choice(["lines", "points", "impulses", "steps", "linespoints"])
    return "\n".join([f"set terminal pbm {terminal} size {width},{height}", f"set output '{output}'",
                      f"set samples {rng.randint(20, 400)}", f"set xrange [{rng.randint(-20, 0)}:{rng.randint(1, 20)}]",
                      rng.choice(["set grid", "unset grid"]), rng.choice(["set key left", "unset key"]),
                      f"plot {', '.join(f'{c} with {styles}' for c in curves)}", ""])
