"""The Go program for one file: a header struct and a record struct whose
fields are the planned ones (padding as blank `_` arrays), filled from
standard input and written with encoding/binary.Write, which lays a struct
out field after field, without padding of its own."""

GO = {"u8": "uint8", "i8": "int8", "u16": "uint16", "i16": "int16", "u32": "uint32", "i32": "int32",
      "u64": "uint64", "i64": "int64", "f32": "float32", "f64": "float64"}
PARSE = {"u": "ParseUint(next(), 10, 64)", "i": "ParseInt(next(), 10, 64)", "f": "ParseFloat(next(), 64)"}


def struct(name, items):
    """items: (type, size) with type a number type, text, bytes or zeros."""
    lines, fills = [f"type {name} struct {{"], []
    for k, (type_, size) in enumerate(items):
        if type_ == "zeros":
            lines.append(f"\t_ [{size}]byte")
        elif type_ in GO:
            lines.append(f"\tF{k} {GO[type_]}")
            fills.append(f"\tv.F{k} = {GO[type_]}(must(strconv.{PARSE[type_[0]]}))")
        else:
            lines.append(f"\tF{k} [{size}]byte")
            fills.append(f"\tcopy(v.F{k}[:], unhex(next()))")
    lines.append("}")
    body = "\n".join(fills)
    return "\n".join(lines) + f"\n\nfunc fill{name}(v *{name}, next func() string) {{\n{body}\n}}\n"


def program(header, record, big):
    order = "binary.BigEndian" if big else "binary.LittleEndian"
    write_header = "\tvar h Header\n\tfillHeader(&h, next)\n\tcheck(binary.Write(w, order, &h))\n" if header else ""
    return f"""package main

import (
	"bufio"
	"encoding/binary"
	"encoding/hex"
	"os"
	"strconv"
)

{struct("Header", header) if header else ""}
{struct("Record", record)}
func check(err error) {{
	if err != nil {{
		panic(err)
	}}
}}

func must[T any](v T, err error) T {{
	check(err)
	return v
}}

func unhex(s string) []byte {{
	return must(hex.DecodeString(s))
}}

func main() {{
	in := bufio.NewScanner(os.Stdin)
	in.Buffer(make([]byte, 1<<20), 1<<20)
	next := func() string {{
		in.Scan()
		return in.Text()
	}}
	out := must(os.Create(os.Args[1]))
	w := bufio.NewWriter(out)
	order := {order}
{write_header}	records := make([]Record, must(strconv.Atoi(next())))
	for i := range records {{
		fillRecord(&records[i], next)
	}}
	check(binary.Write(w, order, records))
	check(w.Flush())
	check(out.Close())
}}
"""
