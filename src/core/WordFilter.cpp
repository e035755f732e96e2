#include "core/WordFilter.h"

#include "core/GbkText.h"

#include <array>
#include <cstring>
#include <string>

namespace
{

constexpr size_t kMaxTextBytes = 127;

// Upper-cases the ASCII letters only (as the classic locale does) and leaves double-byte characters
// whole, since their second byte may fall in the ASCII letter range. Lengths do not change, so
// positions in the copy are positions in the text.
std::string NormalizeFilterText(std::string_view text)
{
    std::string normal(text);
    for (size_t i = 0; i < normal.size();)
    {
        size_t step = GbkCharSize(normal, i);
        if (step == 1 && normal[i] >= 'a' && normal[i] <= 'z')
            normal[i] = static_cast<char>(normal[i] - 'a' + 'A');
        i += step;
    }
    return normal;
}

} // namespace

struct CWordFilter::Node
{
    int32_t bEnd = 0;
    std::array<std::unique_ptr<Node>, 256> children;
};

CWordFilter::CWordFilter() : m_pRoot(std::make_unique<Node>()), m_nAllocatedBytes(sizeof(Node)) {}

CWordFilter::~CWordFilter() = default;

int CWordFilter::AddWord(std::string_view word)
{
    word = word.substr(0, word.find('\0'));
    if (word.empty() || word.size() > kMaxTextBytes) return 0;
    Node* node = m_pRoot.get();
    for (char c : NormalizeFilterText(word))
    {
        if (c == '\n') break;
        if (c == ' ') continue;
        auto& child = node->children[static_cast<uint8_t>(c)];
        if (!child)
        {
            child = std::make_unique<Node>();
            m_nAllocatedBytes += sizeof(Node);
        }
        node = child.get();
    }
    node->bEnd = 1;
    return 1;
}

// The walk does not back up to the last word end: with "ab" and "abcd" banned, "abcx" gives 3.
size_t CWordFilter::MatchAt(std::string_view text, size_t pos)
{
    m_nEndCount = 0;
    const Node* node = m_pRoot.get();
    size_t length = 0;
    while (pos < text.size() && text[pos] != '\n')
    {
        if (text[pos] == ' ')
        {
            if (length > 0) ++length;
            ++pos;
            continue;
        }
        size_t step = GbkCharSize(text, pos);
        const Node* next = node->children[static_cast<uint8_t>(text[pos])].get();
        if (next && step == 2) next = next->children[static_cast<uint8_t>(text[pos + 1])].get();
        if (!next) break;
        node = next;
        length += step;
        pos += step;
        if (node->bEnd) ++m_nEndCount;
    }
    return m_nEndCount > 0 ? length : 0;
}

int CWordFilter::Match(char* text, int& count, int& length)
{
    count = 0;
    length = 0;
    size_t size = strnlen(text, kMaxTextBytes + 1);
    if (size == 0 || size > kMaxTextBytes) return 0;
    std::string normal = NormalizeFilterText(std::string_view(text, size));
    for (size_t pos = 0; pos < size;)
    {
        if (normal[pos] == ' ')
        {
            ++pos;
            continue;
        }
        size_t matched = MatchAt(normal, pos);
        if (matched > 0)
        {
            std::memset(text + pos, '*', matched);
            ++count;
            length += static_cast<int>(matched);
            pos += matched;
        }
        else
            pos += GbkCharSize(normal, pos);
    }
    return 1;
}
