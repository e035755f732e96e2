// Templates and data objects of an X file, read from either form's tokens. Every count from the
// file is checked against the values the rest of the input can still hold before it is used.
#include "platform/XFileFormat.h"

#include <algorithm>
#include <cstring>

namespace orv::xfile
{
namespace
{

// Nesting of data objects, and of template members of template type (which may name each other).
constexpr int kMaxObjectDepth = 64;
// Also bounds the recursion of ReadMembers, which a template containing itself would otherwise
// keep going until the input ran out.
constexpr int kMaxTypeDepth = 16;

// Maps a type keyword to the kind of value to read and the bytes it takes in the object's packed
// data.
struct PrimInfo
{
    const char* keyword;
    Prim prim;
    uint32_t size;
};
// The string keywords take the size of a pointer because the data holds a char pointer and not the
// text, so the layout of a template with strings depends on the platform's pointer size.
constexpr PrimInfo kPrims[] = {
    {"WORD", Prim::Word, 2},     {"DWORD", Prim::Dword, 4},   {"FLOAT", Prim::Float, 4},
    {"DOUBLE", Prim::Double, 8}, {"CHAR", Prim::Char, 1},     {"UCHAR", Prim::Uchar, 1},
    {"BYTE", Prim::Uchar, 1},    {"SWORD", Prim::Sword, 2},   {"SDWORD", Prim::Sdword, 4},
    {"STRING", Prim::String, sizeof(char*)}, {"CSTRING", Prim::String, sizeof(char*)},
    {"UNICODE", Prim::String, sizeof(char*)}, {"LPSTR", Prim::String, sizeof(char*)},
};

// The match is exact, case included. Null means the word is not a built-in type, and ParseTemplate
// then takes it for the name of a template.
const PrimInfo* FindPrim(std::string_view keyword)
{
    for (const PrimInfo& p : kPrims)
        if (keyword == p.keyword) return &p;
    return nullptr;
}

// Recursive descent over the lexer's tokens. Errors are not thrown: Fail() records a message, the
// loops test m_Error, and the calls unwind with false or null. Templates go into the caller's map
// as they are met, so an object can only use a template that stands before it or was registered
// earlier.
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
            // Null has two meanings: a failure, which the loop condition then catches, or an
            // object of an unknown template that was skipped, after which parsing carries on.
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
    // Keeps the first message, so an outer function may report its own failure without hiding the
    // more exact one. A template lacking its brace is reported as "template without body", not
    // "bad template".
    void Fail(const char* what)
    {
        if (m_Error.empty()) m_Error = what;
    }

    // Consumes the token even when it is the wrong kind; there is no going back after a false.
    bool Expect(Tok kind, const char* what)
    {
        if (m_Lex.Take().kind == kind) return true;
        Fail(what);
        return false;
    }

    // Commas and semicolons are treated alike and in any number, so "1.0;2.0;;," reads as two
    // values. The separators thus carry no structure: the template alone decides where a value
    // belongs.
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
        // The GUID is optional and dropped, as templates are matched by name alone.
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
            // This also stops the loop at the end of the input, where the token is not a name.
            if (token.kind != Tok::Name) return Fail("bad template member");
            Member member;
            Token type = token;
            if (token.text == "array")
            {
                member.isArray = true;
                type = m_Lex.Take();
                if (type.kind != Tok::Name) return Fail("bad array member");
            }
            // A type that is no keyword is stored by name without checking that it exists.
            // Templates may therefore name ones defined later; a missing one is noticed when data
            // is read.
            if (const PrimInfo* prim = FindPrim(type.text))
            {
                member.prim = prim->prim;
                member.size = prim->size;
            }
            else
                member.type = std::string(type.text);
            if (m_Lex.Peek().kind == Tok::Name) member.name = std::string(m_Lex.Take().text);
            // Several dimensions may follow each other, as in [4][4]; ReadMembers multiplies them
            // into one count.
            while (member.isArray && m_Lex.Peek().kind == Tok::OBracket)
            {
                m_Lex.Take();
                const Token dim = m_Lex.Take();
                Dimension d;
                // The range is tested on the wide integer, before the cast to 32 bits could cut
                // it.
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
            // Marks the earlier members that give an array its size, so that ReadMembers keeps
            // their values. In MeshFace, nFaceVertexIndices is marked when the dimension of
            // faceVertexIndices names it.
            for (const Dimension& d : member.dims)
                for (Member& earlier : tmpl.members)
                    if (!d.member.empty() && earlier.name == d.member) earlier.isCount = true;
            if (!Expect(Tok::Semicolon, "template member without ';'")) return;
            tmpl.members.push_back(std::move(member));
        }
        if (!m_Error.empty()) return;
        // A template defined again replaces the earlier one. The move takes effect in the
        // assignment, after the name has served as the key.
        m_Templates[tmpl.name] = std::move(tmpl);
        // A new or replaced template can change the minimum of others that contain it, so the kept
        // answers are all dropped.
        m_MinValues.clear();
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
        // One is the lowest bound and so never refuses a good array; the missing template or
        // excess depth is reported by TemplateOf instead.
        if (it == m_Templates.end() || depth > kMaxTypeDepth) return 1;
        // Known answers are kept, and a template met again inside itself counts as 1, so that
        // templates naming each other cost one walk each.
        auto [known, fresh] = m_MinValues.try_emplace(&it->second, 1);
        if (!fresh) return known->second;
        size_t total = 0;
        for (const Member& m : it->second.members)
        {
            size_t n = MinValues(m, depth + 1);
            // Fixed dimensions multiply the minimum. A dimension given by a member may be zero, so
            // it brings the array's share down to 0. Vector comes to 3, Matrix4x4 to 16, and
            // MeshFace to 1 for its count plus 0 for its list.
            if (m.isArray)
                for (const Dimension& d : m.dims) n = d.member.empty() ? std::min<size_t>(n * d.fixed, size_t{1} << 32) : 0;
            total += n;
            if (total > (size_t{1} << 32)) break;
        }
        // An empty template is raised to 1, because ReadMembers divides by this result.
        return m_MinValues[&it->second] = total ? total : 1;
    }

    // Reads one value and appends its bytes to out. The value parameter is set for integer types
    // alone; strings and floating-point members leave it as the caller initialised it.
    bool ReadScalar(Prim prim, uint32_t size, DataObject& object, std::vector<uint8_t>& out, int64_t& value)
    {
        SkipSeparators();
        const Token token = m_Lex.Take();
        // Appends without padding, so the data is packed: three WORDs take 6 bytes, and a FLOAT
        // may lie at an unaligned offset.
        auto put = [&out](const void* bytes, size_t n)
        {
            const size_t at = out.size();
            out.resize(at + n);
            std::memcpy(out.data() + at, bytes, n);
        };
        if (prim == Prim::String)
        {
            if (token.kind != Tok::String)
            {
                Fail("string expected");
                return false;
            }
            // The object owns the text and the data holds its address. The strings container must
            // therefore not move its elements when it grows, or the pointers already written would
            // dangle.
            const char* text = object.strings.emplace_back(token.text).c_str();
            put(&text, sizeof(text));
            return true;
        }
        if (token.kind != Tok::Integer && token.kind != Tok::Float)
        {
            Fail("number expected");
            return false;
        }
        // A number written without a decimal point is accepted for a floating-point member. This
        // relies on Take() filling in real for integer tokens too; ReadFlatArray, which uses
        // NextValue(), converts them itself.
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
        // Keeps the low 32 bits, of which the first size bytes are stored: on a little-endian
        // machine 300 as a WORD becomes 2C 01. The untruncated number goes back through value for
        // use as an array size.
        const uint32_t word = static_cast<uint32_t>(token.integer);
        put(&word, size);
        return true;
    }

    // The template of a member of template type, or null after failing.
    const Template* TemplateOf(const Member& member, int depth)
    {
        auto it = m_Templates.find(member.type);
        if (it == m_Templates.end())
        {
            Fail("member of unknown template");
            return nullptr;
        }
        if (depth > kMaxTypeDepth)
        {
            Fail("templates nested too deeply");
            return nullptr;
        }
        return &it->second;
    }

    // One value of the member's type (not counting the array around it) appended to out; the
    // template of a member of template type is looked up once by the caller.
    bool ReadValue(const Member& member, const Template* type, DataObject& object, std::vector<uint8_t>& out,
                   int64_t& scalar, int depth)
    {
        if (member.prim != Prim::None) return ReadScalar(member.prim, member.size, object, out, scalar);
        return ReadMembers(*type, object, out, nullptr, depth + 1);
    }

    // Appends the template's members to out in declared order. Places are recorded when the caller
    // passes a list, which ParseObject does for the object itself; nested structures pass null.
    // The counts are local to one call, so an array can be sized by an earlier member of its own
    // template but not by one of the enclosing structure.
    bool ReadMembers(const Template& tmpl, DataObject& object, std::vector<uint8_t>& out,
                     std::vector<MemberPlace>* places, int depth)
    {
        // Earlier members that size later arrays; templates name only a few.
        constexpr size_t kMaxCounts = 8;
        // The names are pointed to, not copied, which works because no template changes while an
        // object is being read.
        std::pair<const std::string*, int64_t> counts[kMaxCounts];
        size_t countCount = 0;
        for (const Member& member : tmpl.members)
        {
            // Kept as an offset, since growing out may move its bytes.
            const size_t start = out.size();
            const Template* type = member.prim == Prim::None ? TemplateOf(member, depth) : nullptr;
            if (member.prim == Prim::None && !type) return false;
            if (!member.isArray)
            {
                int64_t scalar = 0;
                if (!ReadValue(member, type, object, out, scalar, depth)) return false;
                if (member.isCount)
                {
                    if (countCount == kMaxCounts)
                    {
                        Fail("too many array sizes in one template");
                        return false;
                    }
                    counts[countCount++] = {&member.name, scalar};
                }
            }
            else
            {
                uint64_t count = 1;
                // The dimensions multiply into a single element count, so [2][3] is read as 6
                // elements in a row.
                for (const Dimension& d : member.dims)
                {
                    uint64_t n = d.fixed;
                    if (!d.member.empty())
                    {
                        const auto* found = std::find_if(counts, counts + countCount,
                                                         [&d](const auto& c) { return *c.first == d.member; });
                        if (found == counts + countCount || found->second < 0)
                        {
                            Fail("array size names no earlier member");
                            return false;
                        }
                        n = static_cast<uint64_t>(found->second);
                    }
                    count *= n;
                    // The count is already too large, and because the minimum per element is at
                    // least 1, the check below is bound to fail.
                    if (count > m_Lex.ValuesLeft()) break;
                }
                // Each element takes at least one value of the input: a count beyond what is
                // left cannot be right.
                if (count > m_Lex.ValuesLeft() / MinValues(member, depth))
                {
                    Fail("array count beyond the data present");
                    return false;
                }
                std::vector<const Member*> flat;
                // Three ways to read the same layout: one sweep for plain numbers, a shortcut for
                // counted lists such as faces, and the general walk for the rest, strings
                // included. Their output has to stay byte for byte the same, since GetData does
                // not know which one ran.
                if (FlatScalars(member, type, flat))
                {
                    if (!ReadFlatArray(flat, count, out)) return false;
                }
                else if (IsCountedList(type))
                {
                    for (uint64_t i = 0; i < count; ++i)
                        if (!ReadCountedList(type->members[1], out)) return false;
                }
                else
                    for (uint64_t i = 0; i < count; ++i)
                    {
                        int64_t scalar = 0;
                        if (!ReadValue(member, type, object, out, scalar, depth)) return false;
                    }
            }
            // An array of zero elements still gets a place, with size 0, so GetData finds it
            // instead of reporting it as missing.
            if (places) places->push_back({member.name, static_cast<uint32_t>(start), static_cast<uint32_t>(out.size() - start)});
        }
        return true;
    }

    // The numeric scalars one element of an array consists of, when it is a number or a structure
    // of plain numbers (vectors, colours, coordinates): such arrays are read in one sweep.
    static bool FlatScalars(const Member& member, const Template* type, std::vector<const Member*>& flat)
    {
        if (member.prim != Prim::None)
        {
            if (member.prim == Prim::String) return false;
            flat.push_back(&member);
            return true;
        }
        // One level deep only: Vector gives x, y and z, while Boolean2d, whose members are
        // templates themselves, is refused and takes the general walk. On a refusal the list may
        // be partly filled, and the caller does not use it.
        for (const Member& m : type->members)
        {
            if (m.prim == Prim::None || m.prim == Prim::String || m.isArray) return false;
            flat.push_back(&m);
        }
        // A template without members has nothing to sweep and is left to the general walk.
        return !flat.empty();
    }

    bool ReadFlatArray(const std::vector<const Member*>& flat, uint64_t count, std::vector<uint8_t>& out)
    {
        size_t elementBytes = 0;
        for (const Member* m : flat) elementBytes += m->size;
        const size_t start = out.size();
        // Sized once for the whole array, which is why the callers must have checked the count
        // first. 100 Vectors of 12 bytes add 1200 bytes here, and the loop then writes through a
        // pointer that stays valid because out no longer grows.
        out.resize(start + count * elementBytes);
        uint8_t* at = out.data() + start;
        Token token;
        for (uint64_t i = 0; i < count; ++i)
            for (const Member* m : flat)
            {
                m_Lex.NextValue(token);
                // Lets "1" stand for 1.0 in FLOAT and DOUBLE members.
                if (token.kind == Tok::Integer) token.real = static_cast<double>(token.integer);
                if (token.kind != Tok::Integer && token.kind != Tok::Float)
                {
                    Fail("number expected");
                    return false;
                }
                if (m->prim == Prim::Float)
                {
                    const float f = static_cast<float>(token.real);
                    std::memcpy(at, &f, 4);
                }
                else if (m->prim == Prim::Double)
                    std::memcpy(at, &token.real, 8);
                else if (token.kind != Tok::Integer)
                {
                    Fail("integer expected");
                    return false;
                }
                else
                {
                    const uint32_t word = static_cast<uint32_t>(token.integer);
                    std::memcpy(at, &word, m->size);
                }
                at += m->size;
            }
        return true;
    }

    // A structure of a count and an array of plain numbers of that size (a face's corners): the
    // commonest array element of all, read without the general walk.
    static bool IsCountedList(const Template* type)
    {
        // MeshFace and FloatKeys both have this shape. The dimension has to name the first member,
        // because ReadCountedList takes the number it reads there as the length of the list.
        if (!type || type->members.size() != 2) return false;
        const Member& count = type->members[0];
        const Member& list = type->members[1];
        return count.prim == Prim::Dword && !count.isArray && list.isArray && list.dims.size() == 1 &&
               list.dims[0].member == count.name && list.prim != Prim::None && list.prim != Prim::String;
    }

    bool ReadCountedList(const Member& list, std::vector<uint8_t>& out)
    {
        Token token;
        m_Lex.NextValue(token);
        if (token.kind != Tok::Integer || token.integer < 0)
        {
            Fail("count expected");
            return false;
        }
        const uint64_t count = static_cast<uint64_t>(token.integer);
        // A plain number takes one value of the input, so the count can be compared with what is
        // left directly, without MinValues.
        if (count > m_Lex.ValuesLeft())
        {
            Fail("array count beyond the data present");
            return false;
        }
        const uint32_t word = static_cast<uint32_t>(count);
        // Writes the count and then the list, as the general walk would: the face "3;0,1,2;"
        // becomes 4 + 12 = 16 bytes.
        const size_t at = out.size();
        out.resize(at + 4);
        std::memcpy(out.data() + at, &word, 4);
        return ReadFlatArray({&list}, count, out);
    }

    // Skips an object of a template this reader does not know, braces and all.
    void SkipObjectBody()
    {
        // Starts at 1 because ParseObject has already taken the opening brace.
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
        // An object whose template is unknown is skipped together with its children, without an
        // error, so files with foreign extensions still load.
        auto it = m_Templates.find(object->type);
        if (it == m_Templates.end())
        {
            SkipObjectBody();
            return nullptr;
        }
        // Indexed before its children, so the first of a name in file order wins; a failed object
        // fails the whole file, so the index never outlives one.
        if (m_pOut && !object->name.empty()) m_pOut->byName.emplace(object->name, object.get());
        // Type depth starts again at 0 for each object; how deep objects nest is counted
        // separately by depth.
        if (!ReadMembers(it->second, *object, object->data, &object->places, 0)) return nullptr;
        // After the members come the children in any mix: nested objects, or references written as
        // a name in braces. The closing brace of the object ends the list.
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
                // Only the name is kept and it is not looked up here; FileReference::Resolve does
                // that. A GUID beside it is dropped, and a reference that has nothing but a GUID
                // is refused.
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
            // A nested object that was skipped adds no child, so handles do not see a gap.
            auto nested = ParseObject(depth + 1);
            if (nested) object->children.push_back({std::move(nested), {}});
        }
        if (!m_Error.empty()) return nullptr;
        return object;
    }

    Lexer& m_Lex;
    TemplateMap& m_Templates;
    // Null when a block of templates is being registered, in which case no index is built and a
    // finished object is an error.
    ParsedFile* m_pOut;
    std::string m_Error;
    // Keyed by the template's address, which holds as long as the map's entries stay where they
    // are; ParseTemplate clears it whenever it stores one.
    std::map<const Template*, size_t> m_MinValues;
};

} // namespace

// On failure the map may already hold templates read before the error, so a caller that wants all
// or nothing must pass a copy, as both callers in XFileObjects.cpp do.
bool ParseFile(std::span<const uint8_t> file, TemplateMap& templates, ParsedFile* out, std::string& error)
{
    // Declared before the lexer made from it, so it is destroyed after the lexer.
    FileBody body;
    if (!OpenBody(file, body, error)) return false;
    std::unique_ptr<Lexer> lexer = MakeLexer(body);
    Parser parser(*lexer, templates, out);
    return parser.Run(error);
}

} // namespace orv::xfile
