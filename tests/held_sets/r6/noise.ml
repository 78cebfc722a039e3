(* Writes COUNT bytes of OCaml's own generator, seeded with SEED, to OUT. *)
let () =
  let seed = int_of_string Sys.argv.(1) and count = int_of_string Sys.argv.(2) in
  Random.init seed;
  let out = open_out_bin Sys.argv.(3) in
  output_bytes out (Bytes.init count (fun _ -> Char.chr (Random.int 256)));
  close_out out
