/*
 * Decides from the number alone whether an object's model archive is reported, by an inclusive
 * range test and then a search of a short fixed list.
 */
#include "app/DataFileReport.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr int kReportedObjects[] = {20000000, 20000100, 20000200, 20000300, 20000400,
                                    20010000, 20010100, 20010200, 20010300, 20010400};
} // namespace

bool IsReportedObjectNumber(int number)
{
    if (number >= 2000000 && number <= 2999999) return true;
    return std::find(std::begin(kReportedObjects), std::end(kReportedObjects), number) !=
           std::end(kReportedObjects);
}
