(* Writes the items listed one a line in OPS ("u32le 7", "f64be 2.5e+00",
   "hex 6162", "zero 12") to OUT, each through Bytes' own setters. *)
let hex_bytes v =
  Bytes.init (String.length v / 2) (fun i ->
      Char.chr (int_of_string ("0x" ^ String.sub v (2 * i) 2)))

let item kind v =
  let fill size set =
    let b = Bytes.make size '\000' in
    set b;
    b
  in
  let float_bits () = Int32.bits_of_float (float_of_string v) in
  let double_bits () = Int64.bits_of_float (float_of_string v) in
  match kind with
  | "u8" -> fill 1 (fun b -> Bytes.set_uint8 b 0 (int_of_string v))
  | "i8" -> fill 1 (fun b -> Bytes.set_int8 b 0 (int_of_string v))
  | "u16le" | "i16le" -> fill 2 (fun b -> Bytes.set_int16_le b 0 (int_of_string v))
  | "u16be" | "i16be" -> fill 2 (fun b -> Bytes.set_int16_be b 0 (int_of_string v))
  | "u32le" | "i32le" -> fill 4 (fun b -> Bytes.set_int32_le b 0 (Int32.of_string v))
  | "u32be" | "i32be" -> fill 4 (fun b -> Bytes.set_int32_be b 0 (Int32.of_string v))
  | "u64le" | "i64le" -> fill 8 (fun b -> Bytes.set_int64_le b 0 (Int64.of_string v))
  | "u64be" | "i64be" -> fill 8 (fun b -> Bytes.set_int64_be b 0 (Int64.of_string v))
  | "f32le" -> fill 4 (fun b -> Bytes.set_int32_le b 0 (float_bits ()))
  | "f32be" -> fill 4 (fun b -> Bytes.set_int32_be b 0 (float_bits ()))
  | "f64le" -> fill 8 (fun b -> Bytes.set_int64_le b 0 (double_bits ()))
  | "f64be" -> fill 8 (fun b -> Bytes.set_int64_be b 0 (double_bits ()))
  | "hex" -> hex_bytes v
  | "zero" -> Bytes.make (int_of_string v) '\000'
  | _ -> failwith ("unknown item " ^ kind)

let () =
  let ops = open_in Sys.argv.(1) and out = open_out_bin Sys.argv.(2) in
  (try
     while true do
       match String.split_on_char ' ' (input_line ops) with
       | [ kind; v ] -> output_bytes out (item kind v)
       | [ "hex" ] -> ()
       | _ -> failwith "an item is a kind and a value"
     done
   with End_of_file -> ());
  close_out out
