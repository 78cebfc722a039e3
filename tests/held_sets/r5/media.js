// The length set's Node-made inputs: WAV files of synthetic sound from
// the wavefile package, zlib streams (gzip, deflate, raw deflate, brotli),
// random bytes, nearly-zero files and one byte repeated.
//   media.js wav OUT CHANNELS BITS RATE FRAMES SEED
//   media.js zlib gzip|deflate|raw|brotli LEVEL IN OUT
//   media.js random SIZE OUT | nearzero SIZE SEED OUT | repeat VALUE SIZE OUT
'use strict';
const fs = require('fs');
const zlib = require('zlib');
const crypto = require('crypto');

function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function sound(channels, bits, rate, frames, random) {
  const full = bits === '32f' ? 1 : 2 ** (Number(bits) - 1) - 1;
  const out = [];
  for (let c = 0; c < channels; c++) {
    const pitch = 80 + random() * 900;
    const level = 0.2 + random() * 0.6;
    const hiss = random() * 0.1;
    const samples = new Array(frames);
    for (let i = 0; i < frames; i++) {
      const swell = 0.5 + 0.5 * Math.sin((2 * Math.PI * i) / (rate * (0.3 + c)));
      const v = level * swell * Math.sin((2 * Math.PI * pitch * i) / rate) + hiss * (random() * 2 - 1);
      const scaled = bits === '32f' ? v : Math.round(v * full);
      samples[i] = bits === '8' ? scaled + 128 : scaled;
    }
    out.push(samples);
  }
  return out;
}

const [command, ...args] = process.argv.slice(2);
if (command === 'wav') {
  const { WaveFile } = require('wavefile');
  const [out, channels, bits, rate, frames, seed] = args;
  const wav = new WaveFile();
  const samples = sound(Number(channels), bits, Number(rate), Number(frames), seeded(Number(seed)));
  wav.fromScratch(Number(channels), Number(rate), bits, Number(channels) === 1 ? samples[0] : samples);
  fs.writeFileSync(out, wav.toBuffer());
} else if (command === 'zlib') {
  const [how, level, input, out] = args;
  const text = fs.readFileSync(input);
  const options = { level: Number(level) };
  const made = {
    gzip: () => zlib.gzipSync(text, options),
    deflate: () => zlib.deflateSync(text, options),
    raw: () => zlib.deflateRawSync(text, options),
    brotli: () => zlib.brotliCompressSync(text, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: Number(level) } }),
  }[how]();
  fs.writeFileSync(out, made);
} else if (command === 'random') {
  fs.writeFileSync(args[1], crypto.randomBytes(Number(args[0])));
} else if (command === 'nearzero') {
  const [size, seed, out] = args;
  const random = seeded(Number(seed));
  const bytes = Buffer.alloc(Number(size));
  const marks = 3 + Math.floor(random() * 20);
  for (let k = 0; k < marks; k++) bytes[Math.floor(random() * bytes.length)] = 1 + Math.floor(random() * 255);
  fs.writeFileSync(out, bytes);
} else if (command === 'repeat') {
  fs.writeFileSync(args[2], Buffer.alloc(Number(args[1]), Number(args[0])));
} else {
  console.error(`unknown command ${command}`);
  process.exit(2);
}
