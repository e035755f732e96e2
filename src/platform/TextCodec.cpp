#include "platform/TextCodec.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace
{
// One conversion; a byte sequence the source charset rejects, or a character the target lacks,
// becomes '?' and the conversion goes on after it.
std::string Convert(const char* to, const char* from, std::string_view input, size_t badInputStep)
{
    std::string out;
    if (input.empty()) return out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);

    out.reserve(input.size() * 2);
    char buffer[512];
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0)
    {
        char* dst = buffer;
        size_t dstLeft = sizeof(buffer);
        size_t result = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, dst);
        if (result != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ: an invalid sequence or a character the target cannot hold; EINVAL: a sequence
        // cut off at the end of the input.
        out.push_back('?');
        size_t step = badInputStep;
        if (errno == EILSEQ && badInputStep == 0)
        {
            // A UTF-8 character: skip its lead byte and its continuation bytes.
            step = 1;
            while (step < inLeft && (static_cast<unsigned char>(in[step]) & 0xC0) == 0x80) ++step;
        }
        if (step == 0 || step > inLeft) step = inLeft;
        in += step;
        inLeft -= step;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}
} // namespace

namespace orv
{
std::string GbkToUtf8(std::string_view gbk)
{
    return Convert("UTF-8", "GBK", gbk, 1);
}

std::string Utf8ToGbk(std::string_view utf8)
{
    return Convert("GBK", "UTF-8", utf8, 0);
}

std::u16string GbkToUtf16(std::string_view gbk)
{
    const std::string bytes = Convert("UTF-16LE", "GBK", gbk, 1);
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string bytes;
    bytes.reserve(utf16.size() * 2);
    for (char16_t c : utf16)
    {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    return Convert("UTF-8", "UTF-16LE", bytes, 2);
}
} // namespace orv

char* CharNextA(const char* text)
{
    if (!text || !*text) return const_cast<char*>(text);
    if (orv::IsGbkLeadByte(static_cast<unsigned char>(text[0])) && text[1] != '\0')
        return const_cast<char*>(text + 2);
    return const_cast<char*>(text + 1);
}

char* CharPrevA(const char* start, const char* current)
{
    if (!start || !current || current <= start) return const_cast<char*>(start);
    const char* previous = start;
    for (const char* p = start; p < current;)
    {
        previous = p;
        const char* next = CharNextA(p);
        if (next == p) break;
        p = next;
    }
    return const_cast<char*>(previous);
}
