/*
 * Returns quest script text for a parser to read: one text of shared variables and one quest block
 * per number. The quest block uses $BASE_LEVEL, $HOME_MAP, $FIELD_MAP and $GREETING, so it needs
 * the definitions text alongside it. Nothing is evaluated here; sums and variables stay in the
 * text as written.
 */
#include "support/QuestScriptFixture.h"

namespace orvtest
{
std::string QuestDefinitionsText()
{
    // $FIELD_MAP is built from $HOME_MAP, 2001 + 1000 = 3001, so it has to come after it. The
    // greeting holds doubled single quotes inside a quoted string.
    return "# shared definitions\n"
           "$BASE_LEVEL = 5;\n"
           "$HOME_MAP = 2001;\n"
           "$FIELD_MAP = $HOME_MAP + 1000;\n"
           "$GREETING = '欢迎, ''飞行员''';\n";
}

std::string GeneratedQuestText(int32_t questNumber)
{
    // Quest 7 writes its NPC index as 100 + 7 * 2, that is 114, in both the basic info and the
    // completion block, and its experience as 1000 * 7.
    const std::string n = std::to_string(questNumber);
    // Chains the quests: number 7 requires 6, and number 1 names 0.
    const std::string previous = std::to_string(questNumber - 1);
    // Several details are there to exercise a parser and should survive edits: a '#' inside a
    // quoted description, which says itself that it is no comment, a range with no upper end, a
    // level range computed as 5 to 50, and C_REQ_ITEM given twice.
    return "quest(" + n +
           ")\n{\n"
           "  BASIC_INFO\n  {\n"
           "    QUEST_INDEX = " +
           n +
           ";\n"
           "    QUEST_NAME = '任务 " +
           n +
           "';\n"
           "    QUEST_KIND = 1; QUEST_TYPE = 2; QUEST_PARTYTYPE = 0;\n"
           "    QUEST_NPC_INFO { NPC_INDEX = 100 + " +
           n +
           " * 2; NPC_NAME = '教官'; PRE_TALK = $GREETING;\n"
           "      MID_TALK = 'mid'; FAIL_TALK = 'fail'; SUCCESS_TALK = 'success'; };\n"
           "    DESCRIPTION = '击落怪物, 收集零件 # 不是注释';\n"
           "    EVENT_MAP = $HOME_MAP; TIME_LIMIT_IN_MINUTES = 0; DISCARDABLE_QUEST = TRUE;\n"
           "  };\n"
           "  START_REQ\n  {\n"
           "    S_REQ_LEVEL = ($BASE_LEVEL ~ $BASE_LEVEL * 10); S_REQ_ATTACK_PART = (0 ~);\n"
           "    S_REQ_QUEST_INDEX = " +
           previous +
           "; S_REQ_ITEM = 7000001 (1);\n"
           "    S_REQ_INFLUENCE_TYPE = 2 OR 4; S_REQ_START_AREA = AREA $HOME_MAP (X 100, Y 200, R 50);\n"
           "  };\n"
           "  START_ACTION { S_PAY_ITEM = 7000002 (1) PER 1 ATTACH; S_START_MAP_INDEX = $FIELD_MAP; };\n"
           "  COMPLETION_REQ\n  {\n"
           "    C_REQ_MEET_NPC_INFO { NPC_INDEX = 100 + " +
           n +
           " * 2; SUCCESS_TALK = '完成'; };\n"
           "    C_REQ_ITEM = 7000003 (5);\n"
           "    C_REQ_ITEM = 7000004 (2) FROM MONSTER (2001001, 1 ~ 2, 5000) AREA $FIELD_MAP;\n"
           "    C_REQ_MONSTER = 2001002 (10) AREA $FIELD_MAP;\n"
           "    C_REQ_MEET_MAP_AREA = AREA $FIELD_MAP;\n"
           "  };\n"
           "  COMPLETION_ACTION\n  {\n"
           "    C_DEL_ITEM = 7000003 (ALL); C_PAY_ITEM = 7000005 (1) TO 2;\n"
           "    C_RANDOM_PAY_ITEM = 7000006 (1, 50) OR 7000007 (1, 50) PER 1;\n"
           "    C_MIX_ITEM = 7000008 (1) + 7000009 (2) -> 7000010 PROB_100(80);\n"
           "    C_PAY_EXPERIENCE = 1000 * " +
           n +
           "; C_PAY_FAME = 10; C_PAY_BONUS_STAT = 1;\n"
           "  };\n"
           "};\n";
}
} // namespace orvtest
