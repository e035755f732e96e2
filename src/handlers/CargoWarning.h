#pragma once
// The load warning the quest list's end writes: the lines for the share of the carrying capacity
// the pilot's items weigh (none below 70%).

#include <vector>

std::vector<const char*> CargoWarningLines(float share);
