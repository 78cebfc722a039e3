#!/usr/bin/env escript
%% Writes the items listed one a line in OPS ("u32le 7", "f64be 2.5e+00",
%% "hex 6162", "zero 12") to OUT with the bit syntax.
main([Ops, Out]) ->
    {ok, Text} = file:read_file(Ops),
    Lines = [L || L <- binary:split(Text, <<"\n">>, [global]), L =/= <<>>],
    ok = file:write_file(Out, [item(binary:split(L, <<" ">>)) || L <- Lines]).

int(V) -> binary_to_integer(V).
flt(V) -> binary_to_float(V).

item([<<"u8">>, V]) -> <<(int(V)):8/unsigned>>;
item([<<"i8">>, V]) -> <<(int(V)):8/signed>>;
item([<<"u16le">>, V]) -> <<(int(V)):16/little-unsigned>>;
item([<<"i16le">>, V]) -> <<(int(V)):16/little-signed>>;
item([<<"u16be">>, V]) -> <<(int(V)):16/big-unsigned>>;
item([<<"i16be">>, V]) -> <<(int(V)):16/big-signed>>;
item([<<"u32le">>, V]) -> <<(int(V)):32/little-unsigned>>;
item([<<"i32le">>, V]) -> <<(int(V)):32/little-signed>>;
item([<<"u32be">>, V]) -> <<(int(V)):32/big-unsigned>>;
item([<<"i32be">>, V]) -> <<(int(V)):32/big-signed>>;
item([<<"u64le">>, V]) -> <<(int(V)):64/little-unsigned>>;
item([<<"i64le">>, V]) -> <<(int(V)):64/little-signed>>;
item([<<"u64be">>, V]) -> <<(int(V)):64/big-unsigned>>;
item([<<"i64be">>, V]) -> <<(int(V)):64/big-signed>>;
item([<<"f32le">>, V]) -> <<(flt(V)):32/float-little>>;
item([<<"f32be">>, V]) -> <<(flt(V)):32/float-big>>;
item([<<"f64le">>, V]) -> <<(flt(V)):64/float-little>>;
item([<<"f64be">>, V]) -> <<(flt(V)):64/float-big>>;
item([<<"hex">>, V]) -> << <<(binary_to_integer(H, 16)):8>> || <<H:2/binary>> <= V >>;
item([<<"hex">>]) -> <<>>;
item([<<"zero">>, V]) -> <<0:(8 * int(V))>>.
