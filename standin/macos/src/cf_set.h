// Sets inside the stand-in: other calls build them to hand a group of objects to the caller.
#pragma once

#include <CoreFoundation/CFSet.h>

#include <vector>

namespace kestro::cf {

// A new set owned by the caller that retains each of the distinct `values` (CF objects, kept
// in the order given).
CFSetRef createSet(const std::vector<CFTypeRef>& values);

}  // namespace kestro::cf
