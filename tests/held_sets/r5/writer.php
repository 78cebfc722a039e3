<?php
// Packs a header and records with pack(), whose codes carry their own byte
// order (v V P g e little-endian, n N J G E big-endian). Standard input:
// {"header": [format, kinds, values], "format": ..., "kinds": ..., "records": [...]}
// where a kind is i (integer), f (float), s (string) or h (hex bytes).
function values(string $kinds, array $values): array {
    $out = [];
    foreach (str_split($kinds) as $k => $kind) {
        $v = $values[$k];
        $out[] = match ($kind) { 'i' => intval($v), 'f' => floatval($v), 's' => $v, 'h' => hex2bin($v) };
    }
    return $out;
}

$plan = json_decode(stream_get_contents(STDIN), true, 512, JSON_BIGINT_AS_STRING);
$out = fopen($argv[1], 'wb');
[$format, $kinds, $header] = $plan['header'];
if ($format !== '') {
    fwrite($out, pack($format, ...values($kinds, $header)));
}
foreach ($plan['records'] as $record) {
    fwrite($out, pack($plan['format'], ...values($plan['kinds'], $record)));
}
fclose($out);
