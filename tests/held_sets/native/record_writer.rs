// Writes the items of a plan read from standard input, one per line
// ("TYPE VALUE", "text N|S SIZE WORDS", "zeros SIZE", "bytes HEX"), with
// the integer and float types' to_le_bytes and to_be_bytes.
use std::io::{BufRead, BufWriter, Write};

fn int(value: &str) -> i128 {
    value.parse::<i128>().expect("an integer")
}

fn item(type_: &str, value: &str) -> Vec<u8> {
    match type_ {
        "u8" | "i8" => vec![int(value) as u8],
        "u16le" => (int(value) as u16).to_le_bytes().to_vec(),
        "u16be" => (int(value) as u16).to_be_bytes().to_vec(),
        "i16le" => (int(value) as i16).to_le_bytes().to_vec(),
        "i16be" => (int(value) as i16).to_be_bytes().to_vec(),
        "u32le" => (int(value) as u32).to_le_bytes().to_vec(),
        "u32be" => (int(value) as u32).to_be_bytes().to_vec(),
        "i32le" => (int(value) as i32).to_le_bytes().to_vec(),
        "i32be" => (int(value) as i32).to_be_bytes().to_vec(),
        "u64le" => (int(value) as u64).to_le_bytes().to_vec(),
        "u64be" => (int(value) as u64).to_be_bytes().to_vec(),
        "i64le" => (int(value) as i64).to_le_bytes().to_vec(),
        "i64be" => (int(value) as i64).to_be_bytes().to_vec(),
        "f32le" => value.parse::<f32>().unwrap().to_le_bytes().to_vec(),
        "f32be" => value.parse::<f32>().unwrap().to_be_bytes().to_vec(),
        "f64le" => value.parse::<f64>().unwrap().to_le_bytes().to_vec(),
        "f64be" => value.parse::<f64>().unwrap().to_be_bytes().to_vec(),
        "zeros" => vec![0; value.parse().unwrap()],
        "bytes" => (0..value.len() / 2)
            .map(|i| u8::from_str_radix(&value[2 * i..2 * i + 2], 16).unwrap())
            .collect(),
        _ => panic!("unknown item type {type_}"),
    }
}

fn text(line: &str) -> Vec<u8> {
    let mut parts = line.splitn(4, ' ').skip(1);
    let pad = if parts.next() == Some("S") { b' ' } else { 0 };
    let size: usize = parts.next().unwrap().parse().unwrap();
    let mut field = vec![pad; size];
    let words = parts.next().unwrap_or("").as_bytes();
    let used = words.len().min(size);
    field[..used].copy_from_slice(&words[..used]);
    field
}

fn main() {
    let path = std::env::args().nth(1).expect("an output file");
    let mut out = BufWriter::new(std::fs::File::create(path).unwrap());
    for line in std::io::stdin().lock().lines() {
        let line = line.unwrap();
        let (type_, value) = line.split_once(' ').unwrap_or((&line, ""));
        let bytes = if type_ == "text" { text(&line) } else { item(type_, value) };
        out.write_all(&bytes).unwrap();
    }
}
