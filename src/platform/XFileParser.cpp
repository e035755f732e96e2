// Templates and data objects of an X file, read from either form's tokens. Every count from the
// file is checked against the values the rest of the input can still hold before it is used.
#include "platform/XFileFormat.h"

#include <algorithm>

namespace orv::xfile
{
namespace
{

// Nesting of data objects, and of template members of template type (which may name each other).
constexpr int kMaxObjectDepth = 64;
constexpr int kMaxTypeDepth = 16;

struct PrimInfo
{
    const char* keyword;
    Prim prim;
    uint32_t size;
};
constexpr PrimInfo kPrims[] = {
    {"WORD", Prim::Word, 2},     {"DWORD", Prim::Dword, 4},   {"FLOAT", Prim::Float, 4},
    {"DOUBLE", Prim::Double, 8}, {"CHAR", Prim::Char, 1},     {"UCHAR", Prim::Uchar, 1},
    {"BYTE", Prim::Uchar, 1},    {"SWORD", Prim::Sword, 2},   {"SDWORD", Prim::Sdword, 4},
    {"STRING", Prim::String, sizeof(char*)}, {"CSTRING", Prim::String, sizeof(char*)},
    {"UNICODE", Prim::String, sizeof(char*)}, {"LPSTR", Prim::String, sizeof(char*)},
};

const PrimInfo* FindPrim(std::string_view keyword)
{
    for (const PrimInfo& p : kPrims)
        if (keyword == p.keyword) return &p;
    return nullptr;
}

uint32_t PrimSize(Prim prim)
{
    for (const PrimInfo& p : kPrims)
        if (p.prim == prim) return p.size;
    return 0;
}

class Parser
{
public:
    Parser(Lexer& lexer, TemplateMap& templates, ParsedFile* out) : m_Lex(lexer), m_Templates(templates), m_pOut(out)
    {
    }

    bool Run(std::string& error)
    {
        while (m_Error.empty())
        {
            SkipSeparators();
            const Token& token = m_Lex.Peek();
            if (token.kind == Tok::End) break;
            if (token.kind != Tok::Name)
            {
                Fail("unexpected token at top level");
                break;
            }
            if (token.text == "template")
            {
                m_Lex.Take();
                ParseTemplate();
                continue;
            }
            auto object = ParseObject(0);
            if (!object) continue;
            if (!m_pOut)
            {
                Fail("data object in a template block");
                break;
            }
            m_pOut->objects.push_back(std::move(object));
        }
        if (!m_Error.empty())
        {
            error = m_Error;
            return false;
        }
        return true;
    }

private:
    void Fail(const char* what)
    {
        if (m_Error.empty()) m_Error = what;
    }

    bool Expect(Tok kind, const char* what)
    {
        if (m_Lex.Take().kind == kind) return true;
        Fail(what);
        return false;
    }

    void SkipSeparators()
    {
        while (m_Lex.Peek().kind == Tok::Comma || m_Lex.Peek().kind == Tok::Semicolon) m_Lex.Take();
    }

    // template Name { <guid> members [restrictions] }
    void ParseTemplate()
    {
        Token name = m_Lex.Take();
        if (name.kind != Tok::Name || !Expect(Tok::OBrace, "template without body")) return Fail("bad template");
        Template tmpl;
        tmpl.name = std::string(name.text);
        if (m_Lex.Peek().kind == Tok::Guid) m_Lex.Take();
        while (m_Error.empty())
        {
            const Token token = m_Lex.Take();
            if (token.kind == Tok::CBrace) break;
            if (token.kind == Tok::OBracket)
            {
                SkipRestriction();
                continue;
            }
            if (token.kind != Tok::Name) return Fail("bad template member");
            Member member;
            Token type = token;
            if (token.text == "array")
            {
                member.isArray = true;
                type = m_Lex.Take();
                if (type.kind != Tok::Name) return Fail("bad array member");
            }
            if (const PrimInfo* prim = FindPrim(type.text))
                member.prim = prim->prim;
            else
                member.type = std::string(type.text);
            if (m_Lex.Peek().kind == Tok::Name) member.name = std::string(m_Lex.Take().text);
            while (member.isArray && m_Lex.Peek().kind == Tok::OBracket)
            {
                m_Lex.Take();
                const Token dim = m_Lex.Take();
                Dimension d;
                if (dim.kind == Tok::Integer && dim.integer >= 0 && dim.integer <= UINT32_MAX)
                    d.fixed = static_cast<uint32_t>(dim.integer);
                else if (dim.kind == Tok::Name)
                    d.member = std::string(dim.text);
                else
                    return Fail("bad array dimension");
                if (!Expect(Tok::CBracket, "bad array dimension")) return;
                member.dims.push_back(std::move(d));
            }
            if (member.isArray && member.dims.empty()) return Fail("array without dimension");
            if (!Expect(Tok::Semicolon, "template member without ';'")) return;
            tmpl.members.push_back(std::move(member));
        }
        if (m_Error.empty()) m_Templates[tmpl.name] = std::move(tmpl);
    }

    // [ ... ] or [ Name <guid>, ... ]: which children an object may have; every child is accepted here.
    void SkipRestriction()
    {
        while (m_Error.empty())
        {
            const Token token = m_Lex.Take();
            if (token.kind == Tok::CBracket) return;
            if (token.kind == Tok::End || token.kind == Tok::Error) return Fail("unterminated restriction");
        }
    }

    // The fewest scalar values one element of the member's type takes, at least 1, so that an
    // array's count can be checked against the input before anything is built for it.
    size_t MinValues(const Member& member, int depth)
    {
        if (member.prim != Prim::None) return 1;
        auto it = m_Templates.find(member.type);
        if (it == m_Templates.end() || depth > kMaxTypeDepth) return 1;
        size_t total = 0;
        for (const Member& m : it->second.members)
        {
            size_t n = MinValues(m, depth + 1);
            if (m.isArray)
                for (const Dimension& d : m.dims) n = d.member.empty() ? std::min<size_t>(n * d.fixed, size_t{1} << 32) : 0;
            total += n;
            if (total > (size_t{1} << 32)) break;
        }
        return total ? total : 1;
    }

    bool ReadScalar(Prim prim, DataObject& object, std::vector<uint8_t>& out, int64_t& value)
    {
        SkipSeparators();
        const Token token = m_Lex.Take();
        auto put = [&out](const void* bytes, size_t n)
        {
            const auto* p = static_cast<const uint8_t*>(bytes);
            out.insert(out.end(), p, p + n);
        };
        if (prim == Prim::String)
        {
            if (token.kind != Tok::String)
            {
                Fail("string expected");
                return false;
            }
            const char* text = object.strings.emplace_back(token.text).c_str();
            put(&text, sizeof(text));
            return true;
        }
        if (token.kind != Tok::Integer && token.kind != Tok::Float)
        {
            Fail("number expected");
            return false;
        }
        if (prim == Prim::Float || prim == Prim::Double)
        {
            if (prim == Prim::Float)
            {
                const float f = static_cast<float>(token.real);
                put(&f, sizeof(f));
            }
            else
                put(&token.real, sizeof(token.real));
            return true;
        }
        if (token.kind != Tok::Integer)
        {
            Fail("integer expected");
            return false;
        }
        value = token.integer;
        const uint32_t word = static_cast<uint32_t>(token.integer);
        put(&word, PrimSize(prim));
        return true;
    }

    // One value of the member's type (not counting the array around it) appended to out.
    bool ReadValue(const Member& member, DataObject& object, std::vector<uint8_t>& out, int64_t& scalar, int depth)
    {
        if (member.prim != Prim::None) return ReadScalar(member.prim, object, out, scalar);
        auto it = m_Templates.find(member.type);
        if (it == m_Templates.end())
        {
            Fail("member of unknown template");
            return false;
        }
        if (depth > kMaxTypeDepth)
        {
            Fail("templates nested too deeply");
            return false;
        }
        return ReadMembers(it->second, object, out, nullptr, depth + 1);
    }

    bool ReadMembers(const Template& tmpl, DataObject& object, std::vector<uint8_t>& out,
                     std::vector<MemberPlace>* places, int depth)
    {
        std::map<std::string, int64_t, std::less<>> counts; // earlier scalar members, for array sizes
        for (const Member& member : tmpl.members)
        {
            const size_t start = out.size();
            if (!member.isArray)
            {
                int64_t scalar = 0;
                if (!ReadValue(member, object, out, scalar, depth)) return false;
                if (!member.name.empty()) counts[member.name] = scalar;
            }
            else
            {
                uint64_t count = 1;
                for (const Dimension& d : member.dims)
                {
                    uint64_t n = d.fixed;
                    if (!d.member.empty())
                    {
                        auto it = counts.find(d.member);
                        if (it == counts.end() || it->second < 0)
                        {
                            Fail("array size names no earlier member");
                            return false;
                        }
                        n = static_cast<uint64_t>(it->second);
                    }
                    count *= n;
                    if (count > m_Lex.ValuesLeft()) break;
                }
                // Each element takes at least one value of the input: a count beyond what is
                // left cannot be right.
                if (count > m_Lex.ValuesLeft() / MinValues(member, depth))
                {
                    Fail("array count beyond the data present");
                    return false;
                }
                for (uint64_t i = 0; i < count; ++i)
                {
                    int64_t scalar = 0;
                    if (!ReadValue(member, object, out, scalar, depth)) return false;
                }
            }
            if (places) places->push_back({member.name, static_cast<uint32_t>(start), static_cast<uint32_t>(out.size() - start)});
        }
        return true;
    }

    // Skips an object of a template this reader does not know, braces and all.
    void SkipObjectBody()
    {
        int depth = 1;
        while (depth > 0 && m_Error.empty())
        {
            const Token token = m_Lex.Take();
            if (token.kind == Tok::OBrace) ++depth;
            if (token.kind == Tok::CBrace) --depth;
            if (token.kind == Tok::End || token.kind == Tok::Error) Fail("unterminated object");
        }
    }

    // Type [name] { [<guid>] members children }
    std::unique_ptr<DataObject> ParseObject(int depth)
    {
        if (depth > kMaxObjectDepth)
        {
            Fail("objects nested too deeply");
            return nullptr;
        }
        const Token type = m_Lex.Take();
        auto object = std::make_unique<DataObject>();
        object->type = std::string(type.text);
        if (m_Lex.Peek().kind == Tok::Name) object->name = std::string(m_Lex.Take().text);
        if (!Expect(Tok::OBrace, "data object without body")) return nullptr;
        if (m_Lex.Peek().kind == Tok::Guid) m_Lex.Take();
        auto it = m_Templates.find(object->type);
        if (it == m_Templates.end())
        {
            SkipObjectBody();
            return nullptr;
        }
        // Indexed before its children, so the first of a name in file order wins; a failed object
        // fails the whole file, so the index never outlives one.
        if (m_pOut && !object->name.empty()) m_pOut->byName.emplace(object->name, object.get());
        if (!ReadMembers(it->second, *object, object->data, &object->places, 0)) return nullptr;
        while (m_Error.empty())
        {
            SkipSeparators();
            const Token& token = m_Lex.Peek();
            if (token.kind == Tok::CBrace)
            {
                m_Lex.Take();
                break;
            }
            if (token.kind == Tok::OBrace)
            {
                m_Lex.Take();
                DataObject::Child child;
                if (m_Lex.Peek().kind == Tok::Name) child.reference = std::string(m_Lex.Take().text);
                if (m_Lex.Peek().kind == Tok::Guid) m_Lex.Take();
                if (!Expect(Tok::CBrace, "bad reference")) break;
                if (child.reference.empty())
                {
                    Fail("reference without a name");
                    break;
                }
                object->children.push_back(std::move(child));
                continue;
            }
            if (token.kind != Tok::Name)
            {
                Fail("unexpected token in data object");
                break;
            }
            auto nested = ParseObject(depth + 1);
            if (nested) object->children.push_back({std::move(nested), {}});
        }
        if (!m_Error.empty()) return nullptr;
        return object;
    }

    Lexer& m_Lex;
    TemplateMap& m_Templates;
    ParsedFile* m_pOut;
    std::string m_Error;
};

} // namespace

bool ParseFile(std::span<const uint8_t> file, TemplateMap& templates, ParsedFile* out, std::string& error)
{
    FileBody body;
    if (!OpenBody(file, body, error)) return false;
    std::unique_ptr<Lexer> lexer = MakeLexer(body);
    Parser parser(*lexer, templates, out);
    return parser.Run(error);
}

} // namespace orv::xfile
