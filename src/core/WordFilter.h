#pragma once
// The banned-word filter: words in a byte trie (a double-byte GBK character takes two levels),
// compared after upper-casing ASCII letters; chat text has every banned word masked with '*'.

#include <cstddef>
#include <memory>
#include <string_view>

class CWordFilter
{
public:
    CWordFilter();
    virtual ~CWordFilter();
    CWordFilter(const CWordFilter&) = delete;
    CWordFilter& operator=(const CWordFilter&) = delete;

    // Adds one word (blanks inside it are ignored; a newline ends it): 1, or 0 with nothing changed
    // when it is empty or longer than 127 bytes.
    int AddWord(std::string_view word);

    // Masks every banned word of the NUL-terminated text in place; count and length receive the
    // number of masked words and bytes. 0 with the text untouched when it is empty or longer than
    // 127 bytes, else 1.
    int Match(char* text, int& count, int& length);

    // Bytes held by trie nodes, the root included: one node per distinct byte prefix.
    size_t GetAllocatedBytes() const { return m_nAllocatedBytes; }

private:
    struct Node;

    // Bytes of the text from pos that the walk consumed when it passed at least one word end, else 0.
    size_t MatchAt(std::string_view text, size_t pos);

    std::unique_ptr<Node> m_pRoot;
    size_t m_nAllocatedBytes = 0;
    int m_nEndCount = 0; // word ends passed by the last walk
};
