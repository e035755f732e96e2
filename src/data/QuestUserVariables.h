#pragma once
// Named integers and texts that quest scripts define for later use. One table serves the whole
// run: the first definition of a name wins, whatever later scripts say.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

inline constexpr int32_t QUEST_VARIABLE_INT = 0;
inline constexpr int32_t QUEST_VARIABLE_STRING = 1;

struct QUEST_USER_VARIABLE
{
    char Name[256];  // at most 255 significant bytes
    int32_t Type;    // QUEST_VARIABLE_INT or QUEST_VARIABLE_STRING
    int32_t Value;   // -1 for a text
    char Text[2000]; // at most 1999 significant bytes; empty for an integer
};

class CQuestUserVariables
{
public:
    virtual ~CQuestUserVariables() = default;

    // The record of exactly that name (the leading "$" included), or null.
    const QUEST_USER_VARIABLE* Find(std::string_view name) const;
    // Both return false and change nothing when the name is defined already, with either type.
    bool SetInt(std::string_view name, int32_t value);
    bool SetString(std::string_view name, std::string_view text);

    // Tests start from an empty table; the game never clears it.
    void Clear() { m_Variables.clear(); }

private:
    QUEST_USER_VARIABLE* Insert(std::string_view name);

    std::map<std::string, std::unique_ptr<QUEST_USER_VARIABLE>, std::less<>> m_Variables;
};

extern CQuestUserVariables g_QuestUserVariables;
