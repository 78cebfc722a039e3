"""What a set entry accepts, as the corpus's README states it, shared by the
generators of both sets: the row then the pixel of a picture, the frame
then the sample of a sound, the line (newline included) of fixed-width
text; and the words the generated tables and texts are made of."""
import formats
from setgen import Row, write

BUDGET = 190_000  # bytes of data a file may hold


def words(rng, n):
    pool = (
        "alder birch cedar dogwood elm fir ginkgo hazel ivy juniper kapok larch maple "
        "nutmeg oak pine quince rowan spruce teak umbrella viburnum willow yew zelkova "
        "north south east west upper lower old new little great saint port mount lake"
    ).split()
    return [rng.choice(pool) for _ in range(n)]


def image_lengths(row, pixel):
    """The row (padding included) first, then a pixel of more than one byte."""
    return [row, pixel] if pixel > 1 and pixel != row else [row]


def audio_lengths(frame, sample):
    """The frame first, then one channel's sample."""
    return [frame, sample] if frame != sample else [frame]


def text_row(job, name, data, made_by, start=0, tail=0, kind="text"):
    data = data[: BUDGET]
    # Cut to whole lines after the start, keeping the tail the format ends with.
    if tail == 0:
        data = data[: data.rfind(b"\n") + 1]
    width = formats.fixed_lines(data, start, tail)
    write(job.path(name), data)
    return [Row(name, [width], start, kind, made_by)]
