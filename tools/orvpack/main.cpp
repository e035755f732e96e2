// orvpack: writes, lists and unpacks resource archives (tests, sample content).
#include "orvpack/PackCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    return orvpack::RunOrvpack(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
