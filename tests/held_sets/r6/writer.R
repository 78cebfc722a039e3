# Writes the items listed one a line in OPS ("u32le 7", "f64be 2.5e+00",
# "hex 6162", "zero 12") to OUT with writeBin. R's integers are 32-bit, so
# a 64-bit item comes as its low and high halves ("u64le LOW HIGH"), each
# already the signed integer of its bits.
args <- commandArgs(TRUE)
ops <- strsplit(readLines(args[1]), " ", fixed = TRUE)
out <- file(args[2], "wb")
for (op in ops) {
  kind <- op[1]
  order <- if (endsWith(kind, "be")) "big" else "little"
  base <- sub("(le|be)$", "", kind)
  v <- op[-1]
  switch(base,
    u8 = , i8 = writeBin(as.integer(v), out, size = 1),
    u16 = , i16 = writeBin(as.integer(v), out, size = 2, endian = order),
    u32 = , i32 = writeBin(as.integer(v), out, size = 4, endian = order),
    u64 = , i64 = writeBin(as.integer(if (order == "big") rev(v) else v), out, size = 4, endian = order),
    f32 = writeBin(as.numeric(v), out, size = 4, endian = order),
    f64 = writeBin(as.numeric(v), out, size = 8, endian = order),
    hex = if (length(v)) writeBin(as.raw(strtoi(substring(v, seq(1, nchar(v), 2), seq(2, nchar(v), 2)), 16L)), out),
    zero = writeBin(raw(as.integer(v)), out),
    stop("unknown item ", kind))
}
close(out)
