/*
 * Copies the strings end to end, terminators included, then builds a null-terminated table of
 * pointers into that block.
 */
#pragma once
// An argument vector whose strings lie in one writable block, as the process's own do.

#include <string>
#include <string_view>
#include <vector>

class ArgumentMemory
{
public:
    explicit ArgumentMemory(const std::vector<std::string>& args)
    {
        for (const std::string& arg : args)
            m_Block.insert(m_Block.end(), arg.c_str(), arg.c_str() + arg.size() + 1);
        // The pointers wait for a second pass because a growing m_Block can move; {"ab", "c"}
        // gives offsets 0 and 3.
        size_t offset = 0;
        for (const std::string& arg : args)
        {
            m_Argv.push_back(m_Block.data() + offset);
            offset += arg.size() + 1;
        }
        m_Argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(m_Argv.size()) - 1; }
    char** argv() { return m_Argv.data(); }
    std::string_view block() const { return {m_Block.data(), m_Block.size()}; }

private:
    std::vector<char> m_Block;
    std::vector<char*> m_Argv;
};
