/*
 * Turns a spec into the bytes of a picture file, header fields first and pixel data last. Sizes
 * and offsets are derived from the data, while fields such as width, height and type are written
 * as given without a check against it, so a test can also build files that contradict themselves.
 */
#include "support/ImageFixtures.h"

#include "platform/ByteReader.h"

namespace orv::test
{

std::vector<uint8_t> writeBmp(const BmpSpec& s)
{
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, so (72 + 31) / 32 * 4 = 12
    // bytes for 9 of data.
    size_t rowBytes = ((size_t(s.width) * s.bitCount + 31) / 32) * 4;
    uint32_t offBits = uint32_t(14 + 40 + s.masks.size() * 4 + s.palette.size());
    orv::ByteWriter w;
    w.write<uint16_t>(0x4D42).write<uint32_t>(uint32_t(offBits + rowBytes * s.fileRows.size()));
    w.write<uint32_t>(0).write<uint32_t>(offBits);
    w.write<uint32_t>(40).write<int32_t>(s.width).write<int32_t>(s.height).write<uint16_t>(1).write(
        s.bitCount);
    w.write<uint32_t>(s.compression).write<uint32_t>(0).write<int32_t>(0).write<int32_t>(0);
    w.write<uint32_t>(uint32_t(s.palette.size() / 4)).write<uint32_t>(0);
    for (uint32_t mask : s.masks) w.write(mask);
    w.writeBytes(s.palette.data(), s.palette.size());
    for (const std::vector<uint8_t>& row : s.fileRows)
    {
        w.writeBytes(row.data(), row.size());
        // A row must not be longer than rowBytes, or the unsigned subtraction wraps. The non-zero
        // filler shows up if padding is read as pixels.
        w.pad(rowBytes - row.size(), 0xEE);
    }
    return w.release();
}

std::vector<uint8_t> writeTga(const TgaSpec& s)
{
    orv::ByteWriter w;
    // Entry bits round up to whole bytes: 48 bytes of 15-bit entries make 24. The test for 0
    // avoids dividing by zero.
    uint16_t mapLength = s.mapEntryBits ? uint16_t(s.map.size() / ((s.mapEntryBits + 7) / 8)) : 0;
    w.write<uint8_t>(uint8_t(s.id.size())).write<uint8_t>(s.map.empty() ? 0 : 1).write(s.type);
    w.write(s.mapFirst).write(mapLength).write(s.mapEntryBits);
    w.write<uint16_t>(0)
        .write<uint16_t>(0)
        .write(s.width)
        .write(s.height)
        .write(s.pixelBits)
        .write(s.descriptor);
    w.writeBytes(s.id.data(), s.id.size()).writeBytes(s.map.data(), s.map.size());
    w.writeBytes(s.data.data(), s.data.size());
    return w.release();
}

std::vector<uint8_t> writeDds(const DdsSpec& s)
{
    orv::ByteWriter w;
    w.writeBytes("DDS ", 4);
    w.write<uint32_t>(124)
        .write<uint32_t>(0x1007 | (s.mipCount ? 0x20000 : 0))
        .write(s.height)
        .write(s.width);
    // The reserved pads keep the header at the 124 bytes declared above.
    w.write<uint32_t>(0).write<uint32_t>(0).write(s.mipCount).pad(44);
    w.write<uint32_t>(32)
        .write(s.pfFlags)
        .write(s.fourCC)
        .write(s.bits)
        .write(s.r)
        .write(s.g)
        .write(s.b)
        .write(s.a);
    w.write<uint32_t>(0x1000).write(s.caps2).pad(12);
    w.writeBytes(s.data.data(), s.data.size());
    return w.release();
}

} // namespace orv::test
