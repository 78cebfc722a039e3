"""A short tune as the items of a standard MIDI file (format 0, one track),
for a writer to turn into bytes: random instrument, tempo, notes."""


def vlq(value):
    """MIDI's variable-length quantity, most significant group first."""
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(groups))


def tune(rng, notes):
    """The item lines of a MIDI file of `notes` notes, and its programs."""
    programs = rng.sample(range(0, 112), 2)
    tempo = rng.randint(150_000, 450_000)
    track = b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big")
    track += bytes([0, 0xC0, programs[0], 0, 0xC1, programs[1]])
    key = rng.randint(40, 76)
    for k in range(notes):
        channel = 1 if k % 4 == 3 else 0
        key = max(24, min(100, key + rng.choice([-5, -3, -2, -1, 0, 1, 2, 3, 4, 7])))
        length = rng.choice([12, 24, 24, 48, 96])
        track += vlq(rng.choice([0, 0, 12])) + bytes([0x90 | channel, key, rng.randint(50, 120)])
        track += vlq(length) + bytes([0x80 | channel, key, 0])
    track += b"\x00\xff\x2f\x00"
    head = b"MThd" + (6).to_bytes(4, "big") + b"\x00\x00\x00\x01\x00\x60"
    data = head + b"MTrk" + len(track).to_bytes(4, "big") + track
    return [f"hex {data[k:k + 32].hex()}" for k in range(0, len(data), 32)], programs
