#include "app/DataFileReport.h"

#include "platform/ByteReader.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr int kReportedObjects[] = {20000000, 20000100, 20000200, 20000300, 20000400,
                                    20010000, 20010100, 20010200, 20010300, 20010400};
constexpr int kDigestSize = 32;
} // namespace

std::vector<uint8_t> BuildDataFileReport(std::string_view fileName, uint32_t size, const uint8_t digest[32])
{
    orv::ByteWriter body;
    body.write(uint32_t{0});
    body.writeFixedString(fileName, DATA_FILE_REPORT_NAME_SIZE);
    body.write(uint16_t{0});
    body.write(size);
    body.writeBytes(digest, kDigestSize);
    return body.bytes();
}

bool IsReportedObjectNumber(int number)
{
    if (number >= 2000000 && number <= 2999999) return true;
    return std::find(std::begin(kReportedObjects), std::end(kReportedObjects), number) !=
           std::end(kReportedObjects);
}
