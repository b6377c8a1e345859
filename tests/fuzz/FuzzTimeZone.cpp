// Every fuzz target, under libFuzzer's main or the mutation driver's, reads dates in the organiser's time
// zone, as the tests do: pinned before main runs.
#include "support/OrganiserTimeZone.h"

namespace {
const bool pinned = (orvotest::pinOrganiserTimeZone(), true);
}  // namespace
