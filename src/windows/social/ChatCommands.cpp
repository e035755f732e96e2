// The chat line's slash commands: the client's own commands by account type, then the whitelist
// of words the server interprets, then the local switches those words also flip.
#include "windows/social/ChatWindow.h"

#include "core/GbkText.h"
#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/social/ChatWindowHost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <strings.h>

namespace
{
// Runs a chat line that starts with a slash and tells the caller whether the line may be cleared.
// The line is split into a word and an argument and matched against a table of client-side
// handlers, which can finish the command, keep the line for editing or let it pass on. A line that
// passes on must be on the word list for the account before it goes to the server as chat, slash
// included. Four of those words then also change a switch held by the window. The account bits
// come from the pilot's own Race field and decide both which restricted handlers act and which
// list applies.
constexpr DWORD kCommandRefusalColour = 0xFFF6;
constexpr DWORD kCommandSwitchColour = 0xFFB4FF;
constexpr DWORD kGuildWarRefusalColour = 0xFF00FF;
constexpr int kCommandLineKind = 10;
constexpr float kDuelCooldownSeconds = 20.0f;

// RunSlashCommand turns COMMAND_STAY into false and COMMAND_DONE into true. No word stands in two
// rows, so COMMAND_NEXT in practice hands the line to the word lists.
enum COMMAND_RESULT
{
    COMMAND_NEXT, // not this command: the next tests go on
    COMMAND_DONE, // handled: the line is cleared
    COMMAND_STAY, // refused: the line stays for editing
};

// The word keeps its slash, the argument is everything after the first blank, and whole is the
// untouched line that is sent to the server.
struct COMMAND_LINE
{
    std::string word;
    std::string argument;
    std::string whole;
    uint16_t account;
};

// Words may be any range of C strings, so the same test serves the vectors of the handler table
// and the initializer lists used further down.
template <class Words>
bool ChatCommandIsWord(const COMMAND_LINE& line, const Words& words)
{
    // The compare ignores the case of Latin letters, so "/netcheck" finds "/NetCheck". The whole
    // word must match; a prefix is not enough.
    for (const char* word : words)
        if (strcasecmp(line.word.c_str(), word) == 0) return true;
    return false;
}

// Words each kind of account may send to the server.
constexpr const char* kChatCommandMonitorWords[] = {
    "/移动", "/move", "/list", "/server", "/满血", "/repairAll", "/透明", "/invisible", "/who", "/whoareYou",
    "/go", "/ment", "/拒绝决斗", "/拒绝交易", "/悄悄话", "/whisperChat", "/关闭窗口", "/打开窗口", "/活动",
    "/event", "/premium", "/欢乐时光", "/happyEvent", "/CallGM", "/向导", "/帮助", "/电光板", "/Noticeboard",
    "/删除电光板", "/DeleteNoticeboard", "/允许进入", "/EntrancePermission", "/取消进入",
    "/EntrancePermissionDeny"};
// Each word here is also in the monitor list. Against the player list it adds "/move" and lacks
// "/help" and "/PlayTime".
constexpr const char* kChatCommandGuestWords[] = {
    "/移动", "/move", "/whoareYou", "/ment", "/拒绝决斗", "/拒绝交易", "/悄悄话", "/whisperChat", "/关闭窗口",
    "/打开窗口", "/CallGM", "/向导", "/帮助", "/电光板", "/Noticeboard", "/删除电光板", "/DeleteNoticeboard",
    "/允许进入", "/EntrancePermission", "/取消进入", "/EntrancePermissionDeny"};
// The one list with words such as "/item", "/level" and "/summon". Both spellings of a command
// need their own entry, because nothing translates one into the other.
constexpr const char* kChatCommandDemoWords[] = {
    "/移动", "/move", "/发送", "/senduser", "/信息", "/info", "/时间", "/Time", "/召唤", "/summon", "/所有技能",
    "/allSkill", "/丢弃所有道具", "/删除所有道具", "/delAllItem", "/道具", "/item", "/子弹", "/chargeBullet",
    "/满血", "/repairAll", "/半血", "/repairParam", "/无敌", "/invincible", "/等级", "/level", "/who",
    "/whoareYou", "/go", "/悄悄话", "/whisperChat", "/ment", "/拒绝决斗", "/拒绝交易", "/天气", "/weather",
    "/关闭窗口", "/打开窗口", "/CallGM", "/向导", "/帮助", "/电光板", "/Noticeboard", "/删除电光板",
    "/DeleteNoticeboard", "/允许进入", "/EntrancePermission", "/取消进入", "/EntrancePermissionDeny"};
// The fallback for accounts with none of the bits tested in ChatCommandIsWhitelisted. A word
// missing here is dropped: "/move" from such an account clears the line and sends nothing.
constexpr const char* kChatCommandPlayerWords[] = {
    "/whoareYou", "/ment", "/拒绝决斗", "/拒绝交易", "/悄悄话", "/whisperChat", "/关闭窗口", "/打开窗口", "/?",
    "/help", "/命令", "/CallGM", "/向导", "/帮助", "/电光板", "/Noticeboard", "/删除电光板",
    "/DeleteNoticeboard", "/PlayTime", "/利用时间", "/允许进入", "/EntrancePermission", "/取消进入",
    "/EntrancePermissionDeny"};

// The array is taken by reference so that its length is deduced; a list can grow without a count
// to keep in step.
template <size_t N>
bool ChatCommandInList(const std::string& word, const char* const (&words)[N])
{
    for (const char* allowed : words)
        if (strcasecmp(word.c_str(), allowed) == 0) return true;
    return false;
}

// The first matching bit decides and the lists are not added together: an account with both 0x200
// and 0x400 gets the monitor list alone.
bool ChatCommandIsWhitelisted(const COMMAND_LINE& line)
{
    // Either of the bits 0x100 and 0x80 is enough, and then any word goes to the server, even one
    // that no list knows.
    if (line.account & 0x180) return true;
    if (line.account & 0x200) return ChatCommandInList(line.word, kChatCommandMonitorWords);
    if (line.account & 0x400) return ChatCommandInList(line.word, kChatCommandGuestWords);
    if (line.account & 0x800) return ChatCommandInList(line.word, kChatCommandDemoWords);
    return ChatCommandInList(line.word, kChatCommandPlayerWords);
}

// A 24-byte request body: client index, target name, request kind.
} // namespace

// Returns true when the caller may clear the line and false when it must stay. True does not mean
// that the command worked: an unknown word or a duel target out of sight can end in true as well.
bool CChatWindow::RunSlashCommand(const std::string& text)
{
    IChatWindowHost& host = Host();
    const CHARACTER_INFO* own = host.OwnCharacter();
    COMMAND_LINE line;
    line.whole = text;
    const size_t blank = text.find(' ');
    line.word = text.substr(0, blank);
    // Only the first blank splits. "/称号 Bob 3" gives the word "/称号" and the argument "Bob 3"; a
    // second blank right after the first would stay at the head of the argument.
    line.argument = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    // Without a pilot the account is 0, which fails each bit test below and leaves the player
    // list.
    line.account = own ? own->Race : 0;

    const bool arena = host.ArenaState() == 5;
    // Prints the refusal and reports it in one step, so a handler must call this before it sends
    // anything and must return COMMAND_STAY when it answers true.
    auto arenaRefusal = [&]
    {
        if (arena) host.AddSystemLine("无法在阿雷纳使用。", kCommandRefusalColour, kCommandLineKind);
        return arena;
    };
    auto voice = [&](CHAT_VOICE_COMMAND command)
    {
        if (arenaRefusal()) return COMMAND_STAY;
        host.RunVoiceCommand(command, line.argument.c_str());
        return COMMAND_DONE;
    };
    // An empty name never reaches the lookup. The pilot may be read only after this has returned
    // true.
    auto visible = [&](const std::string& name, CHAT_VISIBLE_PILOT& pilot)
    { return !name.empty() && host.FindVisiblePilot(name.c_str(), pilot); };
    const bool commander = host.IsGuildCommander();

    using ROW = std::pair<std::vector<const char*>, std::function<COMMAND_RESULT()>>;
    // The handlers capture the locals above by reference, so the table has to be built anew on
    // each call; made static, it would refer to the line of a call that has ended.
    const ROW rows[] = {
        {{"/通话"}, [&] { return voice(CHAT_VOICE_CALL); }},
        {{"/编队通话"}, [&] { return voice(CHAT_VOICE_FORMATION_CALL); }},
        {{"/结束编队通话"}, [&] { return voice(CHAT_VOICE_END_FORMATION_CALL); }},
        {{"/军团通话"}, [&] { return voice(CHAT_VOICE_GUILD_CALL); }},
        {{"/结束军团通话"}, [&] { return voice(CHAT_VOICE_END_GUILD_CALL); }},
        {{"/结束通话"},
         [&]
         {
             // Ends a plain call only. While a formation or guild call is flagged the word is not
             // handled here, as those calls have their own ending words.
             if (!host.IsVoiceCallRunning() || host.IsFormationCallFlagged() || host.IsGuildCallFlagged())
                 return COMMAND_NEXT;
             return voice(CHAT_VOICE_END_CALL);
         }},
        {{"/comeon"},
         [&]
         {
             // For other accounts the word is treated as unknown: it goes on to the lists, is
             // found in none of them and is cleared without a message.
             if (!(line.account & 0x180)) return COMMAND_NEXT;
             int16_t x = 0, y = 0, z = 0;
             host.OwnPosition(x, y, z);
             host.WriteIM(IMRequests::AdminCallCharacter(line.argument, own ? own->MapIndex : 0u, x, y, z));
             return COMMAND_DONE;
         }},
        {{"/移动"},
         [&]
         {
             // A formation role of 1 together with a 0x180 bit warps the party. Everybody else
             // falls through to the lists, where the same word is an ordinary server command for
             // monitor, guest and demo accounts.
             if (host.OwnFormationRole() != 1 || !(line.account & 0x180)) return COMMAND_NEXT;
             // atoi gives 0 for an empty or non-numeric argument, so 0 is what the host receives
             // then.
             host.RequestPartyWarp(std::atoi(line.argument.c_str()));
             return COMMAND_DONE;
         }},
        {{"/决斗", "/对决"},
         [&]
         {
             if (arenaRefusal()) return COMMAND_STAY;
             CHAT_VISIBLE_PILOT pilot;
             // A name that is not in sight sends no request. For a player the line is then cleared
             // in silence, as the word is not on the player list.
             if (!visible(line.argument, pilot)) return COMMAND_NEXT;
             host.WriteField(FieldRequests::BattleRequestP2PPK(pilot.ClientIndex));
             // Raised only once a request has been written, so a mistyped name costs no waiting
             // time.
             host.RaiseBattleCooldown(kDuelCooldownSeconds);
             return COMMAND_DONE;
         }},
        {{"/投降"},
         [&]
         {
             if (arenaRefusal()) return COMMAND_STAY;
             CHAT_VISIBLE_PILOT pilot;
             if (!visible(line.argument, pilot)) return COMMAND_NEXT;
             host.WriteField(FieldRequests::BattleSurrenderP2PPK(pilot.ClientIndex));
             return COMMAND_DONE;
         }},
        {{"/appointment1", "/赋予职位1", "/appointment2", "/赋予职位2"},
         [&]
         {
             if (arenaRefusal()) return COMMAND_STAY;
             // Bit 0x80 or 0x10 opens the box; 0x100 alone does not.
             if (!(line.account & 0x90)) return COMMAND_NEXT;
             const bool second = ChatCommandIsWord(line, std::initializer_list<const char*>{"/appointment2", "/赋予职位2"});
             char prompt[256];
             // The precision holds the name to 200 bytes, which leaves room in the 256-byte buffer
             // for the words around it. The box still receives the full argument.
             std::snprintf(prompt, sizeof(prompt), "任命\\g%.*s\\g为副指挥员吗?", 200, line.argument.c_str());
             host.OpenMessageBox(prompt, second ? 102 : 101, line.argument.c_str());
             // Opening the box does not finish the command. With bit 0x80 the line also goes to
             // the server, while an account with 0x10 alone falls to the player list, which lacks
             // the word, and the line is cleared unsent.
             return COMMAND_NEXT;
         }},
        {{"/结束观察员模式", "/Observerend"},
         [&]
         {
             if (!(line.account & 0x180)) return COMMAND_NEXT;
             host.SetObserverMode(false);
             host.AddSystemLine("已结束观察员模式", kCommandRefusalColour, kCommandLineKind);
             return COMMAND_DONE;
         }},
        {{"/启动观察员模式", "/Observerstart"},
         [&]
         {
             if (!(line.account & 0x180)) return COMMAND_NEXT;
             host.SetObserverMode(true);
             host.AddSystemLine("已开始观察员模式", kCommandRefusalColour, kCommandLineKind);
             return COMMAND_DONE;
         }},
        {{"/NetCheck"},
         [&]
         {
             if (!(line.account & 0x180)) return COMMAND_NEXT;
             host.StartNetworkCheck(line.argument.c_str());
             return COMMAND_DONE;
         }},
        {{"/战场选项", "/MotherShipInfoOption"},
         [&]
         {
             // Wider than the usual 0x180 test: bit 0x10 is accepted too.
             if (!(line.account & 0x190)) return COMMAND_NEXT;
             host.OpenWarOptionPanel();
             return COMMAND_DONE;
         }},
        {{"/势力变更", "/InflChange"},
         [&]
         {
             // This row only refuses, and only while the arena field is connected. Otherwise the
             // line passes on and the server carries out the change.
             if (!(line.account & 0x180) || !host.IsArenaFieldConnected()) return COMMAND_NEXT;
             host.AddSystemLine("无法在阿雷纳使用。", kCommandRefusalColour, kCommandLineKind);
             return COMMAND_DONE;
         }},
        {{"/ArenaMove", "/阿雷纳移动"},
         [&]
         {
             if (!(line.account & 0x180) || arena) return COMMAND_NEXT;
             host.MoveToArenaServer();
             return COMMAND_DONE;
         }},
        {{"/使用摇杆"},
         [&]
         {
             if (!(line.account & 0x180)) return COMMAND_NEXT;
             host.ToggleJoystick();
             return COMMAND_DONE;
         }},
        {{"/编队对决", "/编队决斗", "/编队战斗"},
         [&]
         {
             if (arenaRefusal()) return COMMAND_STAY;
             // With this option at 0 the line stays in the input and no message explains why.
             if (host.GameOption(1) == 0) return COMMAND_STAY;
             if (host.OwnFormationRole() != 1) return COMMAND_DONE;
             CHAT_VISIBLE_PILOT pilot;
             // The target is looked up before the reject list, so a rejected name out of sight
             // gets no message.
             if (!visible(line.argument, pilot)) return COMMAND_NEXT;
             if (host.IsRejected(line.argument.c_str()))
             {
                 host.AddSystemLine("\\y已添加到黑名单的角色。", kCommandRefusalColour, kCommandLineKind);
                 return COMMAND_STAY;
             }
             // The target is given by its client index, so the name is left empty; the guild
             // battle does the reverse, with index 0 and a name.
             host.WriteField(FieldRequests::RequestRequest(pilot.ClientIndex, {}, 5));
             host.SetFormationRequestState(0);
             return COMMAND_DONE;
         }},
        {{"/军团战斗", "/军团对决", "/军团战争"},
         [&]
         {
             if (arenaRefusal()) return COMMAND_STAY;
             if (host.GameOption(2) == 0) return COMMAND_STAY;
             // Needs a guild number on the pilot and a guild record held by the host; without
             // either the line is cleared and nothing is said.
             if (!own || own->GuildUniqueNumber == 0 || !host.HoldsGuildRecord()) return COMMAND_DONE;
             if (!commander)
             {
                 host.AddSystemLine("军团战只能军团团长申请", kGuildWarRefusalColour, kCommandLineKind);
                 return COMMAND_DONE;
             }
             // A name on the reject list keeps the line for editing, as a refused name does
             // everywhere (the formation battle too), although every other outcome of the guild
             // battle clears the line.
             if (host.IsRejected(line.argument.c_str()))
             {
                 host.AddSystemLine("\\y已添加到黑名单的角色。", kCommandRefusalColour, kCommandLineKind);
                 return COMMAND_STAY;
             }
             // Tested last, so an empty name still gets the commander refusal first.
             if (line.argument.empty()) return COMMAND_DONE;
             host.SendField(FieldRequests::RequestRequest(0, line.argument.c_str(), 6));
             return COMMAND_DONE;
         }},
        {{"/军团战投降"},
         [&]
         {
             if (arenaRefusal()) return COMMAND_STAY;
             if (host.HoldsGuildWarInfo() && commander) host.SendIM(IMRequests::GuildSurrenderGuildWar());
             return COMMAND_DONE;
         }},
        {{"/称号"},
         [&]
         {
             if (!commander) return COMMAND_DONE;
             const size_t split = line.argument.find(' ');
             const std::string name = line.argument.substr(0, split);
             // "Bob 3" splits at index 3, giving the name "Bob" and the rank 3. Without a second
             // blank the rank is 0.
             const int rank = split == std::string::npos ? 0 : std::atoi(line.argument.c_str() + split + 1);
             CHAT_VISIBLE_PILOT pilot;
             // The request needs the character number, which is taken from a pilot in sight, so a
             // member who is elsewhere cannot be given a rank this way.
             if (!visible(name, pilot)) return COMMAND_DONE;
             host.SendIM(IMRequests::GuildSetRank(pilot.CharacterNumber, static_cast<uint8_t>(rank)));
             return COMMAND_DONE;
         }},
        {{"/初始化聊天窗口"},
         [&]
         {
             if (!(line.account & 0x180)) return COMMAND_NEXT;
             ClearHistory();
             return COMMAND_DONE;
         }},
        {{"/comeonGuild"},
         [&]
         {
             if (!(line.account & 0x180)) return COMMAND_NEXT;
             int16_t x = 0, y = 0, z = 0;
             host.OwnPosition(x, y, z);
             host.SendIM(IMRequests::AdminCallGuild(line.argument, own ? own->MapIndex : 0u, x, y, z));
             return COMMAND_DONE;
         }},
        {{"/电光板"},
         [&]
         {
             // Only the bare word prints the board; with text behind it the line is just sent.
             // Both forms pass on, because the server takes this word as well.
             if (line.whole == "/电光板") host.PrintSignBoard();
             return COMMAND_NEXT;
         }},
    };
    for (const ROW& row : rows)
    {
        if (!ChatCommandIsWord(line, row.first)) continue;
        const COMMAND_RESULT result = row.second();
        if (result == COMMAND_STAY) return false;
        if (result == COMMAND_DONE) return true;
    }

    // The last gate before the server. A refused word is cleared without a message.
    if (!ChatCommandIsWhitelisted(line)) return true;
    // Sent before the local switches change, and as nearby chat with the slash still on.
    host.SendChatLine(T_IC_CHAT_REGION, nullptr, line.whole.c_str());
    if (ChatCommandIsWord(line, std::initializer_list<const char*>{"/拒绝决斗"}))
    {
        // A toggle: the same word typed twice restores the first state. The four lists all hold
        // the switch words, so each kind of account gets this far with them.
        m_bDuelAccept = !m_bDuelAccept;
        host.AddSystemLine(m_bDuelAccept ? "决斗拒绝已解除" : "拒绝决斗状态", kCommandSwitchColour, kCommandLineKind);
    }
    else if (ChatCommandIsWord(line, std::initializer_list<const char*>{"/拒绝交易"}))
    {
        m_bTradeAccept = !m_bTradeAccept;
        host.AddSystemLine(m_bTradeAccept ? "解除拒绝交易" : "拒绝交易状态.", kCommandSwitchColour, kCommandLineKind);
    }
    else if (ChatCommandIsWord(line, std::initializer_list<const char*>{"/关闭窗口", "/打开窗口"}))
    {
        // Set from the word rather than toggled, so repeating "/关闭窗口" leaves the windows off.
        m_bWindowOff = ChatCommandIsWord(line, std::initializer_list<const char*>{"/关闭窗口"});
        host.SetBoxesWindowOff(m_bWindowOff);
        host.AddSystemLine(m_bWindowOff ? "已设置关闭窗口" : "已解除关闭窗口", kCommandSwitchColour, kCommandLineKind);
    }
    return true;
}
