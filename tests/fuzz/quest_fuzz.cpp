// Quest scripts come from the content archive: the scanner and the compiler must take any bytes.
#include "data/QuestCompiler.h"
#include "data/QuestInfo.h"
#include "data/QuestScanner.h"
#include "data/QuestUserVariables.h"
#include "platform/DebugOut.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        SetQuestScriptEcho(false);
        orv::SetDebugLineHook([](std::string_view) {});
        return true;
    }();
    (void)quiet;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CQuestScanner scanner(text);
    QUEST_TOKEN_VALUE value;
    while (scanner.yylex(value) != QUEST_TOK_END)
    {
    }

    // The first line is the definitions text, the rest one quest text; each run starts afresh.
    g_QuestUserVariables.Clear();
    const size_t split = text.find('\n');
    const size_t defsLength = split == std::string_view::npos ? size : split + 1;
    QuestInfoMap map;
    QuestInfoList list;
    ParseQuestScript(text.data(), defsLength, text.data() + defsLength, size - defsLength, map, &list);
    if (list.size() != map.size()) __builtin_trap();
    return 0;
}
