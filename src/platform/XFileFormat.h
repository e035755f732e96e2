#pragma once
// Inside the .X reader: the token streams of the text and binary forms, the templates, and the
// parsed tree of data objects that the DirectX-File-shaped objects hand out.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::xfile
{

enum class Tok
{
    End,
    Error,
    Name, // identifiers and keywords ("template", "array", "DWORD", ...)
    String,
    Integer,
    Float,
    Guid,
    OBrace,
    CBrace,
    OParen,
    CParen,
    OBracket,
    CBracket,
    OAngle,
    CAngle,
    Dot,
    Comma,
    Semicolon,
};

struct Token
{
    Tok kind = Tok::End;
    std::string_view text; // Name and String
    int64_t integer = 0;
    double real = 0.0;
};

// One form's tokens. Binary integer and float lists come out one value at a time.
class Lexer
{
public:
    virtual ~Lexer() = default;
    virtual Token Next() = 0;
    // At most how many more scalar values the input can still hold (bounds counts from the file).
    virtual size_t ValuesLeft() const = 0;

    const Token& Peek()
    {
        if (!m_bPeeked)
        {
            m_Peeked = Next();
            m_bPeeked = true;
        }
        return m_Peeked;
    }
    Token Take()
    {
        Peek();
        m_bPeeked = false;
        return m_Peeked;
    }
    // The next token after any separators, for reading numbers in bulk.
    virtual void NextValue(Token& token)
    {
        while (Peek().kind == Tok::Comma || Peek().kind == Tok::Semicolon) Take();
        token = Take();
    }

protected:
    bool HasPeeked() const { return m_bPeeked; }

private:
    Token m_Peeked;
    bool m_bPeeked = false;
};

// The body of an X file after its 16-byte header, inflated when compressed; the lexer reads from
// `body`, which must outlive it. False with `error` set for a bad header or damaged compression.
struct FileBody
{
    bool binary = false;
    bool doubles = false; // float lists hold 8-byte values
    std::span<const uint8_t> body;
    std::vector<uint8_t> inflated; // holds the body of a compressed file
};
bool OpenBody(std::span<const uint8_t> file, FileBody& out, std::string& error);
std::unique_ptr<Lexer> MakeLexer(const FileBody& body);

enum class Prim
{
    None, // a member of template type
    Word,
    Dword,
    Float,
    Double,
    Char,
    Uchar,
    Sword,
    Sdword,
    String,
};

struct Dimension
{
    uint32_t fixed = 0;
    std::string member; // the count is this earlier member's value when not empty
};

struct Member
{
    Prim prim = Prim::None;
    uint32_t size = 0; // packed bytes of one primitive value
    std::string type;  // the template name when prim is None
    std::string name;
    bool isArray = false;
    bool isCount = false; // a later array of the template takes its size from this member
    std::vector<Dimension> dims;
};

struct Template
{
    std::string name;
    std::vector<Member> members;
};

using TemplateMap = std::map<std::string, Template, std::less<>>;

struct MemberPlace
{
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct DataObject
{
    std::string type; // template name
    std::string name;
    std::vector<uint8_t> data;           // packed members
    std::vector<MemberPlace> places;      // where each top member lies in data
    std::deque<std::string> strings;      // what the packed string pointers point at
    struct Child
    {
        std::unique_ptr<DataObject> object; // a nested object, or
        std::string reference;              // the name a reference names
    };
    std::vector<Child> children;
};

struct ParsedFile
{
    std::vector<std::unique_ptr<DataObject>> objects;
    std::map<std::string, DataObject*, std::less<>> byName; // first object of each name
};

// Parses a whole file: its templates are added to `templates`; its data objects go to `out` (a
// file meant as a template block may pass null and must then hold no data objects). False with
// `error` set on any damage.
bool ParseFile(std::span<const uint8_t> file, TemplateMap& templates, ParsedFile* out, std::string& error);

} // namespace orv::xfile
