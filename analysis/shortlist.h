// Choosing, from the cheap look at every lag, the few lags worth measuring
// on all the data.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/lag_evidence.h"
#include "analysis/lag_scan.h"

namespace recpeek {

// Every short lag (samples, pixels, small fields), the lags whose next
// record agrees best (as many of the best of those judged on the larger
// sample as of the best of the others), and the lags whose far multiples agree best: bytes
// of one column agree a hundred records apart as well as one apart, while
// runs and smooth stretches, which make every short lag agree, do not
// reach that far.
std::vector<std::size_t> shortlist_lags(const lag_profile& profile, const chance_levels& chance);

}  // namespace recpeek
