// Writes a header and records from a plan on standard input with Node's
// Buffer write methods or a DataView over an ArrayBuffer, each value at
// the offset the plan's layout gives it; gaps stay zero, as calloc'd
// memory would hold them.
'use strict';
const fs = require('fs');

const plan = JSON.parse(fs.readFileSync(0, 'utf8'));
const total = plan.header_size + plan.records.length * plan.length;

const bufferMethods = {
  u8: 'writeUInt8', i8: 'writeInt8', u16: 'writeUInt16', i16: 'writeInt16', u32: 'writeUInt32',
  i32: 'writeInt32', u64: 'writeBigUInt64', i64: 'writeBigInt64', f32: 'writeFloat', f64: 'writeDouble',
};
const viewMethods = {
  u8: 'setUint8', i8: 'setInt8', u16: 'setUint16', i16: 'setInt16', u32: 'setUint32', i32: 'setInt32',
  u64: 'setBigUint64', i64: 'setBigInt64', f32: 'setFloat32', f64: 'setFloat64',
};

function number(type, text) {
  if (type.endsWith('64') && type[0] !== 'f') return BigInt(text);
  return Number(text);
}

function bufferWriter(buffer) {
  return (at, type, value) => {
    const method = bufferMethods[type];
    if (type === 'u8' || type === 'i8') buffer[method](number(type, value), at);
    else buffer[method + (plan.big ? 'BE' : 'LE')](number(type, value), at);
  };
}

function viewWriter(view) {
  return (at, type, value) => view[viewMethods[type]](at, number(type, value), !plan.big);
}

const bytes = new Uint8Array(total);
const write = plan.mode === 'buffer' ? bufferWriter(Buffer.from(bytes.buffer)) : viewWriter(new DataView(bytes.buffer));

function put(at, type, value, size, pad) {
  if (type === 'zeros') return;
  if (type === 'text') {
    const text = Buffer.from(value, 'latin1');
    bytes.fill(pad === ' ' ? 0x20 : 0, at, at + size);
    bytes.set(text.subarray(0, size), at);
  } else if (type === 'bytes') {
    bytes.set(Buffer.from(value, 'hex'), at);
  } else {
    write(at, type, value);
  }
}

let at = 0;
for (const [type, value] of plan.header) {
  put(at, type, value, type === 'text' ? value.length : 0, '\0');
  at += type === 'text' ? value.length : type === 'zeros' ? value : Number(type.slice(1)) / 8;
}
plan.records.forEach((values, i) => {
  const base = plan.header_size + i * plan.length;
  plan.fields.forEach((f, k) => put(base + f.start, f.type, values[k], f.size, f.pad));
});
fs.writeFileSync(process.argv[2], bytes);
