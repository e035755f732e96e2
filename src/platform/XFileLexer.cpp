// The X file header, the inflation of the compressed forms, and the token streams of the text and
// binary forms.
#include "platform/XFileFormat.h"

#include "platform/ByteReader.h"

#include <zlib.h>

#include <charconv>
#include <cstring>

namespace orv::xfile
{
namespace
{

// Checks the 16-byte header of an X file, inflates the body when it is compressed, and cuts it
// into tokens. OpenBody comes first and fills a FileBody; MakeLexer then picks the text or binary
// lexer by its binary flag. Each lexer moves one position forward through the body and never goes
// back. Tokens taken from the file hold views into the body's bytes, so that buffer must stay in
// place while they are used. A bad header or block ends in an error string, while damage met later
// comes out as an Error token.
constexpr size_t kHeaderSize = 16;
// A compressed block inflates to at most this many bytes and is deflated against the block before.
constexpr size_t kBlockWindow = 32768;

// Each block is a WORD of plain size, a WORD of packed size, then the packed bytes, which begin
// with "CK". declaredSize caps the total output. On failure `out` keeps whatever was written so
// far.
bool Inflate(ByteReader& in, uint32_t declaredSize, std::vector<uint8_t>& out, std::string& error)
{
    z_stream stream{};
    // Negative window bits select raw deflate, since the blocks carry no zlib header or checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    {
        error = "inflate cannot start";
        return false;
    }
    bool ok = true;
    size_t previousStart = 0;
    while (ok && in.remaining() > 0)
    {
        const uint16_t plainSize = in.read<uint16_t>();
        const uint16_t packedSize = in.read<uint16_t>();
        std::span<const uint8_t> packed = in.take(packedSize);
        // The read is checked before packed[0] is touched, and a packed size below 2 would also
        // wrap avail_in below. The size test precedes the resize: with 40000 declared and 32768
        // bytes out, the next block may hold at most 7232.
        if (!in.ok() || packedSize < 2 || packed[0] != 'C' || packed[1] != 'K' || plainSize > kBlockWindow ||
            out.size() + plainSize > declaredSize)
        {
            error = "damaged compressed block";
            ok = false;
            break;
        }
        const size_t start = out.size();
        // Growing the vector can move it, so the block before is remembered as an offset and
        // pointers are taken only after this line.
        out.resize(start + plainSize);
        // Each block is a complete deflate stream, and the reset forgets the window, so the
        // previous output is handed back as the dictionary. After blocks of 32768 and 100 bytes
        // the third starts at 32868 and gets those 100. The first block has nothing before it and
        // gets none.
        inflateReset(&stream);
        if (start > previousStart)
            inflateSetDictionary(&stream, out.data() + previousStart, static_cast<uInt>(start - previousStart));
        stream.next_in = const_cast<Bytef*>(packed.data() + 2);
        stream.avail_in = packedSize - 2;
        stream.next_out = out.data() + start;
        stream.avail_out = plainSize;
        const int result = inflate(&stream, Z_FINISH);
        // The stream must end and fill its declared size exactly; a shorter or longer block counts
        // as damage.
        if (result != Z_STREAM_END || stream.avail_out != 0)
        {
            error = "damaged compressed block";
            ok = false;
        }
        previousStart = start;
    }
    inflateEnd(&stream);
    return ok;
}

// Signs and the point belong to words so that -1.5e+3 stays in one piece. Bytes from 0x80 up admit
// names that are not ASCII.
bool IsWordByte(uint8_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+' || c == '.' || c >= 0x80;
}

// A whole word as a number: an integer when it has no point or exponent.
bool ParseNumber(std::string_view word, Token& token)
{
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // from_chars takes a minus but not a plus; a lone "+" is no number.
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    const bool real = word.find_first_of(".eE") != std::string_view::npos;
    if (!real)
    {
        int64_t value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && end == last)
        {
            token.kind = Tok::Integer;
            token.integer = value;
            token.real = static_cast<double>(value);
            return true;
        }
        // An integer too big for int64_t is refused here rather than rounded to a double.
        if (ec == std::errc::result_out_of_range) return false;
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole word must be used up: 12ab stops at the "a" in both parses, so the lexer makes it
    // a name.
    if (ec != std::errc() || end != last) return false;
    token.kind = Tok::Float;
    token.real = value;
    return true;
}

class TextLexer : public Lexer
{
public:
    explicit TextLexer(std::span<const uint8_t> body) : m_Body(body) {}

    // A value takes at least one byte, so the bytes left are an upper bound.
    size_t ValuesLeft() const override { return m_Body.size() - m_Pos; }

    Token Next() override
    {
        SkipSpaceAndComments();
        Token token;
        if (m_Pos >= m_Body.size()) return token;
        const uint8_t c = m_Body[m_Pos];
        static constexpr struct
        {
            char c;
            Tok kind;
        } kPunctuation[] = {{'{', Tok::OBrace},   {'}', Tok::CBrace},   {'(', Tok::OParen},  {')', Tok::CParen},
                            {'[', Tok::OBracket}, {']', Tok::CBracket}, {',', Tok::Comma},   {';', Tok::Semicolon}};
        for (const auto& p : kPunctuation)
            if (c == static_cast<uint8_t>(p.c))
            {
                ++m_Pos;
                token.kind = p.kind;
                return token;
            }
        if (c == '<') return Delimited('>', Tok::Guid);
        if (c == '"') return Delimited('"', Tok::String);
        // The position stays put, so every further call gives the same Error. A stray ">" ends
        // here, as "<" takes its own closing bracket along.
        if (!IsWordByte(c))
        {
            token.kind = Tok::Error;
            return token;
        }
        const size_t start = m_Pos;
        while (m_Pos < m_Body.size() && IsWordByte(m_Body[m_Pos])) ++m_Pos;
        std::string_view word(reinterpret_cast<const char*>(m_Body.data() + start), m_Pos - start);
        // A word that only starts like a number falls through to a name: "2Box", or the "..." of
        // an open template.
        const bool numeric = (word[0] >= '0' && word[0] <= '9') || word[0] == '-' || word[0] == '+' || word[0] == '.';
        if (numeric && ParseNumber(word, token)) return token;
        token.kind = Tok::Name;
        token.text = word;
        return token;
    }

private:
    void SkipSpaceAndComments()
    {
        while (m_Pos < m_Body.size())
        {
            const uint8_t c = m_Body[m_Pos];
            // A zero byte counts as space.
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == 0)
                ++m_Pos;
            else if (c == '#' || (c == '/' && m_Pos + 1 < m_Body.size() && m_Body[m_Pos + 1] == '/'))
                while (m_Pos < m_Body.size() && m_Body[m_Pos] != '\n') ++m_Pos;
            else
                break;
        }
    }

    // Expects m_Pos on the opening mark. The first closing mark ends the token, with no escapes.
    // For "ab" at 10, start is 11, stop 13 and the next position 14.
    Token Delimited(uint8_t close, Tok kind)
    {
        Token token;
        const size_t start = m_Pos + 1;
        const void* end = std::memchr(m_Body.data() + start, close, m_Body.size() - start);
        if (!end)
        {
            token.kind = Tok::Error;
            m_Pos = m_Body.size();
            return token;
        }
        const size_t stop = static_cast<const uint8_t*>(end) - m_Body.data();
        token.kind = kind;
        token.text = std::string_view(reinterpret_cast<const char*>(m_Body.data() + start), stop - start);
        m_Pos = stop + 1;
        return token;
    }

    std::span<const uint8_t> m_Body;
    size_t m_Pos = 0;
};

// Token numbers of the binary form.
enum : uint16_t
{
    BIN_NAME = 1,
    BIN_STRING = 2,
    BIN_INTEGER = 3,
    BIN_GUID = 5,
    BIN_INTEGER_LIST = 6,
    BIN_FLOAT_LIST = 7,
    BIN_OBRACE = 10,
    BIN_CBRACE = 11,
    BIN_OPAREN = 12,
    BIN_CPAREN = 13,
    BIN_OBRACKET = 14,
    BIN_CBRACKET = 15,
    BIN_OANGLE = 16,
    BIN_CANGLE = 17,
    BIN_DOT = 18,
    BIN_COMMA = 19,
    BIN_SEMICOLON = 20,
    BIN_TEMPLATE = 31,
};

// Keywords come out as names spelled as in the text form, so both forms give the same tokens for
// them.
struct BinaryKeyword
{
    uint16_t token;
    const char* text;
};
constexpr BinaryKeyword kBinaryKeywords[] = {
    {BIN_TEMPLATE, "template"}, {40, "WORD"},   {41, "DWORD"},  {42, "FLOAT"},   {43, "DOUBLE"},
    {44, "CHAR"},               {45, "UCHAR"},  {46, "SWORD"},  {47, "SDWORD"},  {48, "VOID"},
    {49, "LPSTR"},              {50, "UNICODE"}, {51, "CSTRING"}, {52, "array"},
};

constexpr struct
{
    uint16_t token;
    Tok kind;
} kBinaryPunctuation[] = {
    {BIN_OBRACE, Tok::OBrace},     {BIN_CBRACE, Tok::CBrace},     {BIN_OPAREN, Tok::OParen},
    {BIN_CPAREN, Tok::CParen},     {BIN_OBRACKET, Tok::OBracket}, {BIN_CBRACKET, Tok::CBracket},
    {BIN_OANGLE, Tok::OAngle},     {BIN_CANGLE, Tok::CAngle},     {BIN_DOT, Tok::Dot},
    {BIN_COMMA, Tok::Comma},       {BIN_SEMICOLON, Tok::Semicolon},
};

// While m_ListLeft is above zero the reader stands on a raw list value, not on a token code, so
// Next and NextValue must test that count before reading anything.
class BinaryLexer : public Lexer
{
public:
    BinaryLexer(std::span<const uint8_t> body, bool doubles) : m_In(body), m_bDoubles(doubles) {}

    // Four bytes is the narrowest value. Pending list values are counted twice, which keeps this
    // an upper bound: 3 floats in the last 12 bytes give 6.
    size_t ValuesLeft() const override { return m_ListLeft + m_In.remaining() / 4; }

    // Inside a list the values follow each other with nothing between them.
    void NextValue(Token& token) override
    {
        // A peeked token comes before the values still in the reader, so it must be handed out
        // first.
        if (HasPeeked() || m_ListLeft == 0) return Lexer::NextValue(token);
        --m_ListLeft;
        if (!m_bListOfFloats)
        {
            token.kind = Tok::Integer;
            token.integer = m_In.read<uint32_t>();
        }
        else
        {
            token.kind = Tok::Float;
            token.real = m_bDoubles ? m_In.read<double>() : m_In.read<float>();
        }
        if (!m_In.ok()) token.kind = Tok::Error;
    }

    Token Next() override
    {
        Token token;
        if (m_ListLeft > 0) return NextListValue();
        if (m_In.remaining() == 0) return token;
        const uint16_t code = m_In.read<uint16_t>();
        // Error is set in advance, so every early return after a short read or unknown code
        // reports damage.
        token.kind = Tok::Error;
        if (!m_In.ok()) return token;
        for (const auto& p : kBinaryPunctuation)
            if (code == p.token)
            {
                token.kind = p.kind;
                return token;
            }
        for (const BinaryKeyword& k : kBinaryKeywords)
            if (code == k.token)
            {
                token.kind = Tok::Name;
                token.text = k.text;
                return token;
            }
        switch (code)
        {
        case BIN_NAME:
        case BIN_STRING:
        {
            const uint32_t count = m_In.read<uint32_t>();
            std::span<const uint8_t> text = m_In.take(count);
            if (!m_In.ok()) return token;
            token.kind = code == BIN_NAME ? Tok::Name : Tok::String;
            token.text = std::string_view(reinterpret_cast<const char*>(text.data()), text.size());
            if (code == BIN_STRING) SkipStringTerminator();
            return token;
        }
        case BIN_INTEGER:
            // Read unsigned: 0xFFFFFFFF gives 4294967295, not -1.
            token.integer = m_In.read<uint32_t>();
            token.real = static_cast<double>(token.integer);
            if (m_In.ok()) token.kind = Tok::Integer;
            return token;
        case BIN_GUID:
            // The 16 bytes are passed over, so text stays empty, unlike the text form's guid.
            if (m_In.skip(16)) token.kind = Tok::Guid;
            return token;
        case BIN_INTEGER_LIST:
        case BIN_FLOAT_LIST:
        {
            const uint32_t count = m_In.read<uint32_t>();
            m_bListOfFloats = code == BIN_FLOAT_LIST;
            const size_t width = m_bListOfFloats && m_bDoubles ? 8 : 4;
            // The count is stored only once needRecords accepts it, so a refused list leaves no
            // values pending.
            if (!m_In.needRecords(count, width)) return token;
            m_ListLeft = count;
            // An empty list has no token of its own; the one after it is returned.
            return m_ListLeft > 0 ? NextListValue() : Next();
        }
        default:
            return token;
        }
    }

private:
    // The terminator after a string is a comma or semicolon token, written as a WORD or a DWORD.
    void SkipStringTerminator()
    {
        // Looks ahead on a copy, so m_In does not move when something other than a terminator
        // follows.
        ByteReader look = m_In;
        const uint16_t terminator = look.read<uint16_t>();
        if (!look.ok() || (terminator != BIN_COMMA && terminator != BIN_SEMICOLON)) return;
        m_In.skip(2);
        look = m_In;
        // A DWORD 20 reads as the WORDs 20 and 0. No token has the number 0, so a zero here can
        // only be the upper half.
        if (look.read<uint16_t>() == 0 && look.ok()) m_In.skip(2);
    }

    // Needs m_ListLeft above zero, or the unsigned count would wrap.
    Token NextListValue()
    {
        Token token;
        --m_ListLeft;
        if (!m_bListOfFloats)
        {
            token.kind = Tok::Integer;
            token.integer = m_In.read<uint32_t>();
            token.real = static_cast<double>(token.integer);
        }
        else
        {
            token.kind = Tok::Float;
            token.real = m_bDoubles ? m_In.read<double>() : m_In.read<float>();
        }
        if (!m_In.ok()) token.kind = Tok::Error;
        return token;
    }

    ByteReader m_In;
    bool m_bDoubles;
    bool m_bListOfFloats = false;
    size_t m_ListLeft = 0;
};

} // namespace

// A plain body is a view into `file`, which must then outlive `out`; a compressed one is a view
// into out.inflated, so a copy of the FileBody would still point at the first one's buffer.
bool OpenBody(std::span<const uint8_t> file, FileBody& out, std::string& error)
{
    ByteReader in(file);
    std::span<const uint8_t> header = in.take(kHeaderSize);
    if (!in.ok() || std::memcmp(header.data(), "xof 03", 6) != 0)
    {
        error = "not an X file";
        return false;
    }
    const std::string_view format(reinterpret_cast<const char*>(header.data() + 8), 4);
    const std::string_view floatSize(reinterpret_cast<const char*>(header.data() + 12), 4);
    if (floatSize != "0032" && floatSize != "0064")
    {
        error = "bad float size";
        return false;
    }
    out.doubles = floatSize == "0064";
    out.binary = format == "bin " || format == "bzip";
    if (format == "txt " || format == "bin ")
    {
        out.body = file.subspan(kHeaderSize);
        return true;
    }
    if (format != "tzip" && format != "bzip")
    {
        error = "unknown X file format";
        return false;
    }
    // The declared size counts the 16 header bytes with the inflated body.
    const uint32_t declared = in.read<uint32_t>();
    // A size below 16 would wrap in the subtraction below; 1016 declares a body of 1000 bytes.
    if (!in.ok() || declared < kHeaderSize)
    {
        error = "damaged compressed header";
        return false;
    }
    if (!Inflate(in, declared - static_cast<uint32_t>(kHeaderSize), out.inflated, error)) return false;
    // Set only after inflation, when the vector no longer grows.
    out.body = out.inflated;
    return true;
}

// The lexer keeps only a view of the body. The float width matters to the binary form alone, as
// text numbers are parsed from their digits.
std::unique_ptr<Lexer> MakeLexer(const FileBody& body)
{
    if (body.binary) return std::make_unique<BinaryLexer>(body.body, body.doubles);
    return std::make_unique<TextLexer>(body.body);
}

} // namespace orv::xfile
