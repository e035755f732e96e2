#pragma once
// The data-file report: tells the field server the size and SHA-256 digest of a content file
// (the static-data cache, the quest archive, a model archive), so that it can refuse altered ones.

#include <cstdint>
#include <string_view>
#include <vector>

constexpr int DATA_FILE_REPORT_SIZE = 72;
constexpr int DATA_FILE_REPORT_NAME_SIZE = 30;

// The body of T_FC_INFO_CHECK_RESOBJ_CHECKSUM: 0, the file name zero-padded to 30 bytes (cut to
// 29 characters), 2 bytes of padding, the size and the digest.
std::vector<uint8_t> BuildDataFileReport(std::string_view fileName, uint32_t size, const uint8_t digest[32]);

// Whether the model archive of this object number is reported when it is loaded: numbers
// 2000000 to 2999999 and ten fixed numbers.
bool IsReportedObjectNumber(int number);
