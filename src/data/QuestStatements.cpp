// The statements of a section: what each reads after its keyword and where it stores it.
#include "data/QuestParser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <variant>

namespace
{
// The field is zeroed first and at most size - 1 bytes are copied, so a terminator is left however
// long the text is: ten bytes into an eight-byte field keep seven. size must be at least 1,
// because size - 1 is unsigned and would wrap at 0.
void copyText(char* target, size_t size, std::string_view text)
{
    std::memset(target, 0, size);
    std::memcpy(target, text.data(), std::min(text.size(), size - 1));
}

// How a statement reads its value and where it stores it.
enum class ValueKind
{
    Integer,
    Byte,
    Word,
    // Parsed by ParseBoolean but stored in an int32_t member, so its rows use the same pointer
    // type as Integer.
    Boolean,
    Name,
    Description,
    Range,
    IntegerList,
    ItemList,
    PayList,
    Area,
    // Reads the same item and count as ItemList, but overwrites a single member where ItemList
    // appends.
    MixTarget,
    // The expression is parsed and then dropped, so the statement is accepted without touching the
    // quest.
    EvaluateOnly,
    // The one kind with a braced block after the keyword instead of '=' and a value.
    NpcBlock,
    RequiredItem,
    MonsterRequirement,
    MeetObject,
    RandomPay,
    MixItem,
};

using FieldPointer =
    std::variant<std::monostate, int32_t CQuestInfo::*, uint8_t CQuestInfo::*, uint16_t CQuestInfo::*,
                 QUEST_RANGE CQuestInfo::*, std::vector<int32_t> CQuestInfo::*,
                 std::vector<QUEST_ITEM_COUNT> CQuestInfo::*, std::vector<QUEST_PAY_ITEM> CQuestInfo::*,
                 QUEST_AREA CQuestInfo::*, QUEST_ITEM_COUNT CQuestInfo::*, QUEST_NPC_BLOCK CQuestInfo::*>;

// Kind and Field must agree: ParseStatement fetches the member pointer with std::get, which throws
// when the variant holds another type. Kinds whose branch names its members directly leave Field
// empty.
struct StatementRule
{
    std::string_view Keyword;
    ValueKind Kind;
    FieldPointer Field;
};

using Q = CQuestInfo;
// Row order carries no meaning, because lookup goes by keyword code. Each keyword here must also
// be known to QuestKeyword, since its code becomes an array index; if a keyword had two rows, the
// later one would win.
const StatementRule kStatementRules[] = {
    {"QUEST_INDEX", ValueKind::Integer, &Q::QUEST_INDEX},
    {"QUEST_NAME", ValueKind::Name, {}},
    {"QUEST_EPISODE_TYPE", ValueKind::Byte, &Q::QUEST_EPISODE_TYPE},
    {"QUEST_PARTYTYPE", ValueKind::Byte, &Q::QUEST_PARTYTYPE},
    {"QUEST_KIND", ValueKind::Byte, &Q::QUEST_KIND},
    {"QUEST_TYPE", ValueKind::Byte, &Q::QUEST_TYPE},
    {"QUEST_START_TYPE", ValueKind::Byte, &Q::QUEST_START_TYPE},
    {"QUEST_END_TYPE", ValueKind::Byte, &Q::QUEST_END_TYPE},
    {"QUEST_PARTY_MEMBERS", ValueKind::Byte, &Q::QUEST_PARTY_MEMBERS},
    {"QUEST_NPC_INFO", ValueKind::NpcBlock, &Q::QUEST_NPC_INFO},
    {"C_REQ_MEET_NPC_INFO", ValueKind::NpcBlock, &Q::C_REQ_MEET_NPC_INFO},
    {"DESCRIPTION", ValueKind::Description, {}},
    {"EVENT_MAP", ValueKind::Word, &Q::EVENT_MAP},
    {"S_REQ_UNIT_KIND", ValueKind::Word, &Q::S_REQ_UNIT_KIND},
    {"S_START_MAP_INDEX", ValueKind::Word, &Q::S_START_MAP_INDEX},
    {"C_PAY_WARP_MAP_INDEX", ValueKind::Word, &Q::C_PAY_WARP_MAP_INDEX},
    {"NEXT_QUEST_INDEX", ValueKind::Integer, &Q::NEXT_QUEST_INDEX},
    {"PARTY_QUEST_MEMBER_COUNT", ValueKind::Integer, &Q::PARTY_QUEST_MEMBER_COUNT},
    {"TIME_LIMIT_IN_MINUTES", ValueKind::Integer, &Q::TIME_LIMIT_IN_MINUTES},
    {"S_REQ_GUILD", ValueKind::Integer, &Q::S_REQ_GUILD},
    {"C_REQ_DEAD_BY_MONSTER", ValueKind::Integer, &Q::C_REQ_DEAD_BY_MONSTER},
    {"C_PAY_FAME", ValueKind::Integer, &Q::C_PAY_FAME},
    {"C_PAY_STATUS", ValueKind::Integer, &Q::C_PAY_STATUS},
    {"C_PAY_EXPERIENCE", ValueKind::Integer, &Q::C_PAY_EXPERIENCE},
    {"C_PAY_PROPENSITY", ValueKind::Integer, &Q::C_PAY_PROPENSITY},
    {"C_CINEMA_NUM", ValueKind::Integer, &Q::C_CINEMA_NUM},
    {"C_PAY_INFLUENCE_TYPE", ValueKind::Integer, &Q::C_PAY_INFLUENCE_TYPE},
    {"S_REQ_INFLUENCE_TYPE", ValueKind::Byte, &Q::S_REQ_INFLUENCE_TYPE},
    {"C_PAY_BONUS_STAT", ValueKind::Byte, &Q::C_PAY_BONUS_STAT},
    {"C_PAY_LEVEL", ValueKind::Byte, &Q::C_PAY_LEVEL},
    {"DROP_ITEM_TO_ALL_ATTACK_CHARACTER", ValueKind::Boolean, &Q::DROP_ITEM_TO_ALL_ATTACK_CHARACTER},
    {"DISCARDABLE_QUEST", ValueKind::Boolean, &Q::DISCARDABLE_QUEST},
    {"BI_QUEST_ATTRI_IS_CITYWAR", ValueKind::Boolean, &Q::BI_QUEST_ATTRI_IS_CITYWAR},
    {"BI_QUEST_ATTRI_NEVER_COMPLETION_BY_USER", ValueKind::Boolean,
     &Q::BI_QUEST_ATTRI_NEVER_COMPLETION_BY_USER},
    {"DROP_ITEM_TO_ALL_PARTY_MEMBERS", ValueKind::Boolean, &Q::DROP_ITEM_TO_ALL_PARTY_MEMBERS},
    {"S_START_PARTY_WARP_FLAG", ValueKind::Boolean, &Q::S_START_PARTY_WARP_FLAG},
    {"S_REQ_LEVEL", ValueKind::Range, &Q::S_REQ_LEVEL},
    {"S_REQ_ATTACK_PART", ValueKind::Range, &Q::S_REQ_ATTACK_PART},
    {"S_REQ_DEFENSE_PART", ValueKind::Range, &Q::S_REQ_DEFENSE_PART},
    {"S_REQ_FUEL_PART", ValueKind::Range, &Q::S_REQ_FUEL_PART},
    {"S_REQ_SOUL_PART", ValueKind::Range, &Q::S_REQ_SOUL_PART},
    {"S_REQ_SHIELD_PART", ValueKind::Range, &Q::S_REQ_SHIELD_PART},
    {"S_REQ_DODGE_PART", ValueKind::Range, &Q::S_REQ_DODGE_PART},
    {"S_REQ_QUEST_INDEX", ValueKind::IntegerList, &Q::S_REQ_QUEST_INDEX},
    {"S_REQ_RECV_QUEST_INDEX", ValueKind::IntegerList, &Q::S_REQ_RECV_QUEST_INDEX},
    {"S_REQ_ITEM", ValueKind::ItemList, &Q::S_REQ_ITEM},
    {"S_DEL_ITEM", ValueKind::ItemList, &Q::S_DEL_ITEM},
    {"C_DEL_ITEM", ValueKind::ItemList, &Q::C_DEL_ITEM},
    {"C_REQ_ITEM", ValueKind::RequiredItem, {}},
    {"S_REQ_START_AREA", ValueKind::Area, &Q::S_REQ_START_AREA},
    {"C_REQ_MEET_MAP_AREA", ValueKind::Area, &Q::C_REQ_MEET_MAP_AREA},
    {"C_REQ_MEET_OBJ_INDEX", ValueKind::MeetObject, {}},
    {"C_REQ_MONSTER", ValueKind::MonsterRequirement, {}},
    {"C_REQ_MIX_ITEM_TARGET", ValueKind::MixTarget, &Q::C_REQ_MIX_ITEM_TARGET},
    {"S_PAY_ITEM", ValueKind::PayList, &Q::S_PAY_ITEM},
    {"C_PAY_ITEM", ValueKind::PayList, &Q::C_PAY_ITEM},
    {"C_PAY_ITEM_MISSIONMASTER", ValueKind::PayList, &Q::C_PAY_ITEM_MISSIONMASTER},
    {"C_RANDOM_PAY_ITEM", ValueKind::RandomPay, {}},
    {"C_MIX_ITEM", ValueKind::MixItem, {}},
    {"C_PAY_BONUS_SKILL_POINT", ValueKind::EvaluateOnly, {}},
};

// Finds the rule in one array access, using the token's distance from the first keyword code. Null
// means that the token cannot start a statement.
const StatementRule* findStatementRule(int32_t token)
{
    // Built on the first call and kept. The stored pointers stay valid because kStatementRules
    // lives as long as the program.
    static const auto byCode = []
    {
        // Value-initialised to null, so keywords that have no row, such as those used only inside
        // a statement, are reported as no rule.
        std::array<const StatementRule*, QUEST_KEYWORD_COUNT> table{};
        for (const StatementRule& rule : kStatementRules)
            table[QuestKeyword(rule.Keyword) - QUEST_TOK_FIRST_KEYWORD] = &rule;
        return table;
    }();
    // Must come before the array access, which has room for keyword codes only.
    if (token < QUEST_TOK_FIRST_KEYWORD || token > QUEST_TOK_LAST_KEYWORD) return nullptr;
    return byCode[token - QUEST_TOK_FIRST_KEYWORD];
}

} // namespace

// Collects the block in m_ScratchNpc and copies it to the target only after the closing "};" has
// been accepted. A second block for the same target replaces the first one whole.
void CQuestParser::ParseNpcBlock(QUEST_NPC_BLOCK& target)
{
    Expect('{');
    const size_t listMark = m_Depth;
    // The body runs before the test, so a block needs at least one statement: with "{}"
    // ParseNpcStatement meets the '}' and reports a syntax error.
    do
    {
        ParseNpcStatement();
        // Returning to the mark after each statement keeps the depth from growing with the length
        // of the block.
        ReduceTo(listMark);
    } while (Peek() != '}');
    Expect('}');
    Expect(';');
    target = m_ScratchNpc;
    // Cleared for the next block; otherwise a field which that block leaves out would keep this
    // one's value.
    std::memset(&m_ScratchNpc, 0, sizeof(m_ScratchNpc));
}

// Only peeks at the keyword until a branch matches, then reads '=', the value and ';' before
// storing. The order of fields is free, and a repeated field overwrites the earlier value.
void CQuestParser::ParseNpcStatement()
{
    const int32_t token = Peek();
    // The four talk members have the same array type, so one pointer-to-member type can select
    // among them and a single loop serves them all.
    static const std::pair<std::string_view, char(QUEST_NPC_BLOCK::*)[QUEST_TEXT_SIZE]> kTalks[] = {
        {"PRE_TALK", &QUEST_NPC_BLOCK::PRE_TALK},
        {"MID_TALK", &QUEST_NPC_BLOCK::MID_TALK},
        {"FAIL_TALK", &QUEST_NPC_BLOCK::FAIL_TALK},
        {"SUCCESS_TALK", &QUEST_NPC_BLOCK::SUCCESS_TALK},
    };
    if (token == QuestKeyword("NPC_INDEX"))
    {
        Consume();
        Expect('=');
        const int32_t value = ParseExpression();
        Expect(';');
        m_ScratchNpc.NPC_INDEX = value;
        return;
    }
    if (token == QuestKeyword("NPC_NAME"))
    {
        Consume();
        Expect('=');
        const std::string text = ParseText();
        Expect(';');
        copyText(m_ScratchNpc.NPC_NAME, sizeof(m_ScratchNpc.NPC_NAME), text);
        return;
    }
    for (const auto& [keyword, field] : kTalks)
    {
        if (token != QuestKeyword(keyword)) continue;
        Consume();
        Expect('=');
        const std::string text = ParseText();
        Expect(';');
        copyText(m_ScratchNpc.*field, QUEST_TEXT_SIZE, text);
        return;
    }
    // Reached by a token that is none of the six field keywords.
    SyntaxError();
}

// Looks up the rule for the next token, reads the value in the form its kind asks for and stores
// it in m_Scratch. In the branches below the store follows the closing ';', so a statement that
// fails before it leaves its member as it was.
void CQuestParser::ParseStatement()
{
    const StatementRule* rule = findStatementRule(Peek());
    // The lines below dereference rule, so they rely on SyntaxError not returning.
    if (!rule) SyntaxError();
    // Taken before the keyword is consumed, so that ReduceTo(mark) brings the depth back to where
    // the statement began.
    const size_t mark = m_Depth;
    Consume();

    // Handled ahead of the '=' check, because a block follows its keyword directly; ParseNpcBlock
    // also reads the final ';'.
    if (rule->Kind == ValueKind::NpcBlock)
    {
        ParseNpcBlock(m_Scratch.*std::get<QUEST_NPC_BLOCK CQuestInfo::*>(rule->Field));
        ReduceTo(mark);
        return;
    }

    Expect('=');
    CQuestInfo& quest = m_Scratch;
    const auto& field = rule->Field;
    switch (rule->Kind)
    {
    case ValueKind::Integer:
    case ValueKind::Byte:
    case ValueKind::Word:
    case ValueKind::EvaluateOnly:
    {
        const int32_t value = ParseExpression();
        Expect(';');
        if (rule->Kind == ValueKind::Integer) quest.*std::get<int32_t CQuestInfo::*>(field) = value;
        // The casts keep only the low bits: 300 is stored as 44 in a byte member, and 70000 as
        // 4464 in a word member. EvaluateOnly matches none of the three tests.
        if (rule->Kind == ValueKind::Byte) quest.*std::get<uint8_t CQuestInfo::*>(field) = uint8_t(value);
        if (rule->Kind == ValueKind::Word) quest.*std::get<uint16_t CQuestInfo::*>(field) = uint16_t(value);
        break;
    }
    case ValueKind::Boolean:
    {
        const int32_t value = ParseBoolean();
        Expect(';');
        quest.*std::get<int32_t CQuestInfo::*>(field) = value;
        break;
    }
    case ValueKind::Name:
    case ValueKind::Description:
    {
        const std::string text = ParseText();
        Expect(';');
        if (rule->Kind == ValueKind::Name)
            copyText(quest.QUEST_NAME, sizeof(quest.QUEST_NAME), text);
        else
            copyText(quest.DESCRIPTION, sizeof(quest.DESCRIPTION), text);
        break;
    }
    case ValueKind::Range:
    {
        const QUEST_RANGE range = ParseRange();
        Expect(';');
        quest.*std::get<QUEST_RANGE CQuestInfo::*>(field) = range;
        break;
    }
    case ValueKind::IntegerList:
    {
        // Each statement carries one number and appends it, so a list of three quest numbers is
        // written as three statements with the same keyword.
        const int32_t value = ParseExpression();
        Expect(';');
        (quest.*std::get<std::vector<int32_t> CQuestInfo::*>(field)).push_back(value);
        break;
    }
    case ValueKind::ItemList:
    case ValueKind::MixTarget:
    {
        const QUEST_ITEM_COUNT item = ParseItemCount();
        Expect(';');
        // Both kinds share the parsing, but their member types differ, so each needs its own
        // std::get.
        if (rule->Kind == ValueKind::ItemList)
            (quest.*std::get<std::vector<QUEST_ITEM_COUNT> CQuestInfo::*>(field)).push_back(item);
        else
            quest.*std::get<QUEST_ITEM_COUNT CQuestInfo::*>(field) = item;
        break;
    }
    case ValueKind::PayList:
    {
        const QUEST_PAY_ITEM item = ParsePayItem();
        Expect(';');
        (quest.*std::get<std::vector<QUEST_PAY_ITEM> CQuestInfo::*>(field)).push_back(item);
        break;
    }
    case ValueKind::Area:
    {
        const QUEST_AREA area = ParseArea();
        Expect(';');
        quest.*std::get<QUEST_AREA CQuestInfo::*>(field) = area;
        break;
    }
    case ValueKind::MeetObject:
    {
        // The object number and the area follow each other without a separator, and one statement
        // fills two members.
        const int32_t object = ParseExpression();
        const QUEST_AREA area = ParseArea();
        Expect(';');
        quest.C_REQ_MEET_OBJ_INDEX = object;
        quest.C_REQ_MEET_OBJ_AREA = area;
        break;
    }
    // This helper and the three below consume their own ';' and store their own result, so no
    // Expect follows here.
    case ValueKind::RequiredItem:
        ParseRequiredItem();
        break;
    case ValueKind::MonsterRequirement:
        ParseMonsterRequirement();
        break;
    case ValueKind::RandomPay:
        ParseRandomPay();
        break;
    case ValueKind::MixItem:
        ParseMixItem();
        break;
    // Already dealt with before the switch.
    case ValueKind::NpcBlock:
        break;
    }
    ReduceTo(mark);
}

// Accepts a plain "item;", which goes to C_REQ_ITEM, or an item with a source: "FROM
// MONSTER(number, min~max, probability) area;" or "FROM CHARACTER(first, second, min~max,
// probability) area;". The sourced form goes to C_REQ_ITEM_FROM instead and can also add a drop
// rule.
void CQuestParser::ParseRequiredItem()
{
    const QUEST_ITEM_COUNT item = ParseItemCount();
    if (Peek() == ';')
    {
        Consume();
        m_Scratch.C_REQ_ITEM.push_back(item);
        return;
    }
    Expect(QuestKeyword("FROM"));
    const int32_t source = Peek();
    if (source != QuestKeyword("MONSTER") && source != QuestKeyword("CHARACTER")) SyntaxError();
    Consume();
    Expect('(');
    int32_t first = ParseExpression();
    int32_t second = 0;
    Expect(',');
    // Only the CHARACTER form has a second number before the count range; for MONSTER it stays 0
    // and is not used.
    if (source == QuestKeyword("CHARACTER"))
    {
        second = ParseExpression();
        Expect(',');
    }
    const int32_t minCount = ParseExpression();
    Expect('~');
    const int32_t maxCount = ParseExpression();
    Expect(',');
    const int32_t probability = ParseExpression();
    Expect(')');
    // The area is compulsory in this form, unlike in ParseMonsterRequirement.
    const QUEST_AREA area = ParseArea();
    Expect(';');

    if (source == QuestKeyword("MONSTER"))
    {
        // An item number of 0 or less, or a negative count, adds no drop rule, yet the requirement
        // below is recorded all the same.
        if (item.ItemNum > 0 && item.Count >= 0)
            m_Scratch.DROP_ITEM_FROM_MONSTER.push_back(
                {first, item.ItemNum, minCount, maxCount, probability});
        m_Scratch.C_REQ_ITEM_FROM.push_back({item.ItemNum, item.Count, area, first});
    }
    else
    {
        QUEST_CHARACTER_DROP drop{};
        // Narrowed to the member sizes, so only the low 8 bits of the first value and the low 16
        // bits of the second survive.
        drop.FirstValue = uint8_t(first);
        drop.SecondValue = uint16_t(second);
        drop.ItemNum = item.ItemNum;
        drop.MinCount = minCount;
        drop.MaxCount = maxCount;
        drop.Probability = probability;
        m_Scratch.DROP_ITEM_FROM_CHARACTER.push_back(drop);
        // The last value holds the monster number in the other branch; a character source has
        // none, so it is 0.
        m_Scratch.C_REQ_ITEM_FROM.push_back({item.ItemNum, item.Count, area, 0});
    }
}

// Borrows ParseItemCount for its two numbers, so ItemNum holds the monster number here.
void CQuestParser::ParseMonsterRequirement()
{
    const QUEST_ITEM_COUNT monster = ParseItemCount();
    QUEST_AREA area = {0, 0, 0, 0};
    // The keyword is only peeked at, because ParseArea reads it itself. Without an area the four
    // zeros are stored.
    if (Peek() == QuestKeyword("AREA")) area = ParseArea();
    Expect(';');
    m_Scratch.C_REQ_MONSTER.push_back({monster.ItemNum, monster.Count, area});
}

// Reads "item OR item ... PER value;" and stores the alternatives as one entry, so each statement
// adds one separate random pay.
void CQuestParser::ParseRandomPay()
{
    std::vector<QUEST_RANDOM_ITEM> alternatives;
    const size_t listMark = m_Depth;
    for (;;)
    {
        alternatives.push_back(ParseRandomItem());
        // Done before looking for OR, so that a long list of alternatives does not build up depth.
        ReduceTo(listMark);
        if (Peek() != QuestKeyword("OR")) break;
        Consume();
    }
    Expect(QuestKeyword("PER"));
    const int32_t perValue = ParseExpression();
    Expect(';');

    QUEST_RANDOM_PAY pay{};
    // Alternatives beyond the fixed slots are still parsed but then dropped without an error.
    // Count tells how many slots are filled; the others stay zero.
    const size_t kept = std::min(alternatives.size(), size_t(QUEST_RANDOM_PAY_SLOTS));
    std::copy_n(alternatives.begin(), kept, pay.Items);
    pay.Count = int32_t(kept);
    pay.PerValue = perValue;
    m_Scratch.C_RANDOM_PAY_ITEM.push_back(pay);
}

// Reads "item + item ... -> target probability;" and stores it as one recipe.
void CQuestParser::ParseMixItem()
{
    std::vector<QUEST_ITEM_COUNT> sources;
    const size_t listMark = m_Depth;
    for (;;)
    {
        sources.push_back(ParseItemCount());
        ReduceTo(listMark);
        if (Peek() != '+') break;
        Consume();
    }
    Expect(QuestKeyword("->"));
    const int32_t target = ParseExpression();
    const int32_t probability = ParseProbability();
    Expect(';');

    MIXING_INFO recipe{};
    recipe.TargetItemNum = target;
    recipe.Probability = uint16_t(probability);
    // Source is a fixed array, so surplus ingredients are dropped, and SourceCount gives the
    // number kept rather than the number written.
    const size_t kept = std::min(sources.size(), std::size(recipe.Source));
    for (size_t i = 0; i < kept; ++i) recipe.Source[i] = {sources[i].ItemNum, sources[i].Count};
    recipe.SourceCount = int32_t(kept);
    m_Scratch.C_MIX_ITEM.push_back(recipe);
}
