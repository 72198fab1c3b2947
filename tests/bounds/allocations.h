// The bytes the program holds through operator new, and the most it held,
// counted by its own operator new and delete (allocations.cpp).
#pragma once

#include <cstddef>

namespace zirvane::testing {

std::size_t BytesHeld();
// The most held since the last ResetMostHeld.
std::size_t MostHeld();
void ResetMostHeld();

}  // namespace zirvane::testing
