// Lengths of which the data holds too few records for their columns to be
// coded (a table of two or three entries): judged by how often a byte
// equals the byte one record on.
#pragma once

#include <cstddef>
#include <span>

namespace recpeek {

// The length of which `data` holds fewer than `fewest_records` records, no
// more than half the data, whose bytes equal those one record on more often
// than the data's typical lag does by at least `luck_bits` (besides what
// trying every such length costs); 0 when none does. The typical lag is the
// median of every lag up to half the data: bytes alike their neighbours
// (text, samples) agree at every lag, and only a lag above that is a record.
// A length with a part that agrees beyond chance and as often is none: the
// data then holds shorter records (rows, samples) that are the ones to judge.
// Data longer than `longest_data` is not judged: every lag is compared.
std::size_t few_records_length(std::span<const unsigned char> data, std::size_t fewest_records,
                               double luck_bits, std::size_t longest_data);

}  // namespace recpeek
