#pragma once
// The loading screen's calls into subsystems not built yet, in order (least forms: recorded).

#include <string>
#include <vector>

std::vector<std::string>& LoadingScreenHostCalls();
