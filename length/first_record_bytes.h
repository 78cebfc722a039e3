// The data a viewer started on the best candidate is to read when it cannot
// be handed the input itself at the first record (a pipe): what `tail -c +N`
// would give it.
#pragma once

#include <vector>

#include "length/viewer_launch.h"

namespace recpeek {

// The data from the first record, and when the load limit cut the input, as
// much of the rest of `request.source` as that leaves room for.
std::vector<unsigned char> bytes_from_first_record(const view_request& request);

}  // namespace recpeek
