// The chat message handlers: every channel's line with its prefix, colour and kind, the region
// balloons, the loudspeaker ticker and the whisper partners.
#include "handlers/ChatHandlers.h"

#include "core/GbkText.h"
#include "faces/GameState.h"
#include "handlers/ChatLines.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerWindows.h"
#include "net/IMWinSocket.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "ui/MessageList.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
// Index passed to the app's GetOption; a value of 0 there makes IMSocketChatPtop drop incoming
// whispers.
constexpr int kWhisperOption = 3;

// One constant row per channel. HandleChannel applies a whole row, while the handlers with steps
// of their own read single fields from it.
struct CHAT_CHANNEL
{
    const char* format; // sender name, then text
    DWORD colour;
    int kind;
    // Read only by HandleChannel. Region and party call IsRejectedSender themselves, so changing
    // this flag in their rows has no effect.
    bool rejectCheck;
    // ReadChat hands this to the copy as the size of CHAT_MESSAGE::text, so it must never exceed
    // that array's 512 bytes.
    size_t textBuffer; // the text is cut to this buffer on a whole character
};

constexpr CHAT_CHANNEL kMap{"![%s] %s", 0x6DFF33, 5, true, 512};
// The null format marks a channel that is shown as a balloon and not as a line; this row must not
// reach HandleChannel or FormatAndAdd, which would pass the null to snprintf.
constexpr CHAT_CHANNEL kRegion{nullptr, 0xFEFEFE, 2, true, 124};
constexpr CHAT_CHANNEL kFieldCash{"&[%s] %s", 0x00009E, 15, false, 512};
// The doubled percent sign is printf's escape and prints one, so a line starts with a single
// percent sign before the bracketed name.
constexpr CHAT_CHANNEL kArena{"%%[%s] %s", 0xFFAAAD, 8, false, 512};
constexpr CHAT_CHANNEL kOutpostGuild{"[%s] %s", 0xFFFF00, 12, false, 100};
constexpr CHAT_CHANNEL kWhisper{"\"[%s] %s", 0xDC92DC, 14, false, 124};
constexpr CHAT_CHANNEL kParty{"#[%s] %s", 0x82FF85, 7, true, 124};
constexpr CHAT_CHANNEL kGuild{"@[%s] %s", 0xFF00FF, 6, true, 124};
constexpr CHAT_CHANNEL kSell{"$[%s] %s", 0x00AEFE, 4, true, 124};
constexpr CHAT_CHANNEL kIMCash{"&[%s] %s", 0x00009E, 15, false, 124};
constexpr CHAT_CHANNEL kInfluence{"[%s] %s", 0xFFFF00, 12, false, 124};
constexpr CHAT_CHANNEL kWar{"^[%s] %s", 0x2222EA, 3, true, 124};
constexpr CHAT_CHANNEL kChatroom{"&[%s] %s", 0xCCCCFF, 9, false, 124};
constexpr DWORD kAnnouncementColour = 0x00FFA8;
constexpr int kAnnouncementKind = 16;

// A decoded message: both strings are terminated copies, so they can be cut and filtered in place
// without touching the received body.
struct CHAT_MESSAGE
{
    char sender[SIZE_MAX_CHARACTER_NAME + 1] = {};
    char text[512] = {};
    int length = 0;
};

// Sender name (20), length byte, text; false (with a diagnostic line) when the body is cut.
bool ReadChat(orv::ByteReader& reader, size_t textBuffer, CHAT_MESSAGE& out, const char* handler)
{
    // The reads follow the wire order and run unchecked; the single ok() test after the last one
    // covers the name, the length byte and the text together.
    CopyGbkText(out.sender, sizeof(out.sender), reader.readFixedString(SIZE_MAX_CHARACTER_NAME));
    const uint8_t length = reader.read<uint8_t>();
    const std::span<const uint8_t> text = reader.take(length);
    if (!reader.ok())
    {
        DbgOut("%s: chat body cut short, dropped\n", handler);
        return false;
    }
    std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
    // The sent length may include a terminator or padding, so the text ends at the first zero
    // byte; without one, find returns npos and substr keeps everything.
    view = view.substr(0, view.find('\0'));
    // A length byte allows at most 255 bytes, so channels with a 512-byte buffer keep the whole
    // text, while those with 124 cut a long one.
    CopyGbkText(out.text, textBuffer, view);
    out.length = static_cast<int>(std::strlen(out.text));
    return true;
}

// Filters the text in place. FilterChatText also takes a position and a length, which start at
// zero and are not looked at afterwards.
void Filter(CHandlerGroup& group, char* text)
{
    int position = 0, length = 0;
    group.App().FilterChatText(text, position, length);
}

// Gate for the two IM broadcasts, IMSocketChatAll and IMSocketChatInfluenceAll; in other game
// states they are dropped before being parsed.
bool InWorldOrCity(int state)
{
    return state == GAME_STATE_FIELD || state == GAME_STATE_SHOP || state == GAME_STATE_CITY;
}

// Cuts a name at its first backslash (the server suffix of arena names).
void CutServerSuffix(char* name)
{
    // The second byte of a GBK character can have the same value as a backslash, so the cut
    // position comes from the GBK helper; a plain byte search could split a name in the middle of
    // a character.
    name[GbkLengthBeforeServerSuffix(name)] = '\0';
}

// Builds the line from the row's format, which must not be null. The 640 bytes hold the longest
// filtered text plus name and prefix. The two name pointers are passed through to the message
// list; only the whisper handler sets them.
void FormatAndAdd(CHandlerGroup& group, const CHAT_CHANNEL& channel, const char* sender, const char* text,
                  void* name1 = nullptr, void* name2 = nullptr)
{
    char line[640];
    std::snprintf(line, sizeof(line), channel.format, sender, text);
    AddChatLine(group, line, channel.colour, channel.kind, name1, name2);
}
} // namespace

// Without a message list the line is dropped silently, so handlers can call this in any state.
void AddChatLine(CHandlerGroup& group, const char* text, DWORD colour, int kind, void* name1, void* name2)
{
    if (CMessageList* list = group.Objects().m_pMessageList)
        list->AddMessage(text, colour, kind, name1, name2);
}

bool IsRejectedSender(const char* name)
{
    const ISocialWindows* social = faces::Social();
    return social && social->IsRejectedName(name);
}

std::string OwnCharacterName()
{
    return g_pMyGear ? g_pMyGear->Pilot().CharacterName() : std::string();
}

void RememberWhisperPartner(std::string_view name)
{
    if (!g_pMyGear) return;
    CMyGear& gear = *g_pMyGear;
    // Zero-filled because the whole fixed-size buffer is copied into the ring slot below, padding
    // included.
    char partner[RECENT_WHISPER_NAME_SIZE] = {};
    CopyGbkText(partner, sizeof(partner), name.substr(0, name.find('\0')));
    if (std::strncmp(partner, gear.Pilot().Record().CharacterName, RECENT_WHISPER_NAME_SIZE) == 0) return;
    for (int slot = 0; slot < RECENT_WHISPER_COUNT; ++slot)
        if (std::strncmp(gear.Input().RecentWhisperNames()[slot], partner, RECENT_WHISPER_NAME_SIZE) == 0)
        {
            // A known partner moves only the cursor. The next-slot index stays, so repeated
            // whispers from one pilot do not push others out of the ring.
            gear.Input().RecentWhisperCursor() = static_cast<BYTE>(slot);
            return;
        }
    // The modulo keeps the index inside the ring whatever the stored byte holds.
    const int slot = gear.Input().RecentWhisperNext() % RECENT_WHISPER_COUNT;
    std::memcpy(gear.Input().RecentWhisperNames()[slot], partner, RECENT_WHISPER_NAME_SIZE);
    gear.Input().RecentWhisperCursor() = static_cast<BYTE>(slot);
    // With ten slots, a new partner written to slot 9 sets next to (9 + 1) % 10 = 0, so the one
    // after that replaces the entry in slot 0.
    gear.Input().RecentWhisperNext() = static_cast<BYTE>((slot + 1) % RECENT_WHISPER_COUNT);
}

namespace
{
// The common channel: reject check, filter, format.
void HandleChannel(CHandlerGroup& group, MessageBody body, const CHAT_CHANNEL& channel, const char* handler)
{
    orv::ByteReader reader(body);
    CHAT_MESSAGE chat;
    if (!ReadChat(reader, channel.textBuffer, chat, handler)) return;
    // Rejected senders are dropped before the filter runs, and nothing is shown in their place.
    if (channel.rejectCheck && IsRejectedSender(chat.sender)) return;
    Filter(group, chat.text);
    FormatAndAdd(group, channel, chat.sender, chat.text);
}
} // namespace

void CChatHandlers::FieldSocketChatMap(MessageBody body)
{
    HandleChannel(*this, body, kMap, "FieldSocketChatMap");
}

// Region chat goes only to the balloons, never to the message list, so it repeats the steps of
// HandleChannel up to the formatting.
void CChatHandlers::FieldSocketChatRegion(MessageBody body)
{
    orv::ByteReader reader(body);
    CHAT_MESSAGE chat;
    if (!ReadChat(reader, kRegion.textBuffer, chat, "FieldSocketChatRegion")) return;
    if (IsRejectedSender(chat.sender)) return;
    Filter(*this, chat.text);
    // The balloon window is looked up only while the HUD exists; otherwise the message ends here.
    if (IChatBalloonWindow* balloons =
            faces::Hud() ? faces::Window<&ISocialWindows::ChatBalloonWindow>() : nullptr)
        balloons->AddBalloon(chat.sender, chat.text, static_cast<int>(std::strlen(chat.text)));
}

void CChatHandlers::FieldSocketChatCashAll(MessageBody body)
{
    HandleChannel(*this, body, kFieldCash, "FieldSocketChatCashAll");
}

void CChatHandlers::FieldSocketChatArena(MessageBody body)
{
    orv::ByteReader reader(body);
    CHAT_MESSAGE chat;
    if (!ReadChat(reader, kArena.textBuffer, chat, "FieldSocketChatArena")) return;
    // Must come before the formatting, so that the line shows the bare name. This step is why
    // arena chat does not go through HandleChannel.
    CutServerSuffix(chat.sender);
    Filter(*this, chat.text);
    FormatAndAdd(*this, kArena, chat.sender, chat.text);
}

void CChatHandlers::FieldSocketChatAllInfluence(MessageBody body)
{
    ISocialWindows* social = faces::Social();
    if (!social) return;
    orv::ByteReader reader(body);
    char sender[SIZE_MAX_CHARACTER_NAME + 1];
    CopyGbkText(sender, sizeof(sender), reader.readFixedString(SIZE_MAX_CHARACTER_NAME));
    // This body has a fixed 256-byte text field and no length byte, so ReadChat does not fit it;
    // the extra byte is for the terminator.
    char text[257];
    CopyGbkText(text, sizeof(text), reader.readFixedString(256));
    if (!reader.ok())
    {
        DbgOut("FieldSocketChatAllInfluence: body cut short, dropped\n");
        return;
    }
    Filter(*this, text);
    char line[300];
    std::snprintf(line, sizeof(line), "%s : %s", sender, text);
    // Goes to the ticker with kind 0, where AddTickerNotice uses kind 1; the message list gets no
    // copy.
    social->AddSpeakerMessage(line, 0, 0);
}

void CChatHandlers::FieldSocketChatOutpostGuild(MessageBody body)
{
    HandleChannel(*this, body, kOutpostGuild, "FieldSocketChatOutpostGuild");
}

void CChatHandlers::AddTickerNotice(const char* text, int flag)
{
    if (ISocialWindows* social = faces::Social()) social->AddSpeakerMessage(text, 1, flag);
}

void CChatHandlers::IMSocketChatAll(MessageBody message)
{
    if (!InWorldOrCity(m_App.GetGameState())) return;
    orv::ByteReader reader(message);
    reader.skip(2); // the type
    CHAT_MESSAGE chat;
    // The prefix length is taken off the buffer beforehand, so the cut falls on the text and the
    // prefix always stays whole. The sender is read but not shown.
    if (!ReadChat(reader, 124 - std::strlen("[公告事项]"), chat, "IMSocketChatAll")) return;
    const std::string line = std::string("[公告事项]") + chat.text; // fits the 124-byte line by the cut above
    AddChatLine(*this, line.c_str(), kAnnouncementColour, kAnnouncementKind);
    AddTickerNotice(line.c_str(), 1);
}

void CChatHandlers::IMSocketChatInfluenceAll(MessageBody message)
{
    if (!InWorldOrCity(m_App.GetGameState())) return;
    orv::ByteReader reader(message);
    reader.skip(2);
    CHAT_MESSAGE chat;
    if (!ReadChat(reader, kInfluence.textBuffer, chat, "IMSocketChatInfluenceAll")) return;
    // The line is formatted at full length, then cut to 124 bytes. With a 20-byte name the
    // brackets and space make 23 bytes, leaving 100 of the 123 usable ones for text.
    char line[124] = {};
    char text[640];
    std::snprintf(text, sizeof(text), kInfluence.format, chat.sender, chat.text);
    CopyGbkText(line, sizeof(line), text);
    // Here the filter sees the finished line, sender name included, unlike the other channels,
    // where it sees only the text.
    Filter(*this, line);
    AddChatLine(*this, line, kInfluence.colour, kInfluence.kind);
}

void CChatHandlers::IMSocketChatPtop(MessageBody body)
{
    orv::ByteReader reader(body);
    char sender[SIZE_MAX_CHARACTER_NAME + 1], receiver[SIZE_MAX_CHARACTER_NAME + 1];
    CopyGbkText(sender, sizeof(sender), reader.readFixedString(SIZE_MAX_CHARACTER_NAME));
    CopyGbkText(receiver, sizeof(receiver), reader.readFixedString(SIZE_MAX_CHARACTER_NAME));
    // One byte between the receiver's name and the length is stepped over; without the skip it
    // would be read as the length.
    reader.skip(1);
    const uint8_t length = reader.read<uint8_t>();
    const std::span<const uint8_t> bytes = reader.take(length);
    if (!reader.ok())
    {
        DbgOut("IMSocketChatPtop: body cut short, dropped\n");
        return;
    }
    // With whispers switched off the message is neither shown nor remembered as a partner.
    if (m_App.GetOption(kWhisperOption) == 0) return;
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    char text[124];
    CopyGbkText(text, sizeof(text), view.substr(0, view.find('\0')));
    Filter(*this, text);
    // Both names go along with the line, receiver first and sender second.
    FormatAndAdd(*this, kWhisper, sender, text, receiver, sender);
    RememberWhisperPartner(sender);
}

void CChatHandlers::IMSocketChatParty(MessageBody body)
{
    orv::ByteReader reader(body);
    CHAT_MESSAGE chat;
    if (!ReadChat(reader, kParty.textBuffer, chat, "IMSocketChatParty")) return;
    // The reject check sees the name as it was sent, with any server suffix still on it; the cut
    // comes afterwards.
    if (IsRejectedSender(chat.sender)) return;
    const int arena = GetArenaState();
    // Only arena states 4 and 5 cut the suffix; in any other state the sender is shown as
    // received.
    if (arena == 4 || arena == 5) CutServerSuffix(chat.sender);
    Filter(*this, chat.text);
    FormatAndAdd(*this, kParty, chat.sender, chat.text);
}

void CChatHandlers::IMSocketChatGuild(MessageBody body)
{
    HandleChannel(*this, body, kGuild, "IMSocketChatGuild");
}

void CChatHandlers::IMSocketChatGetGuildOK(MessageBody, UINT)
{
    // The IM connection's notification hook takes these; nothing changes here.
}

void CChatHandlers::IMSocketChatSellAll(MessageBody body)
{
    HandleChannel(*this, body, kSell, "IMSocketChatSellAll");
}

void CChatHandlers::IMSocketChatCashAll(MessageBody body)
{
    HandleChannel(*this, body, kIMCash, "IMSocketChatCashAll");
}

void CChatHandlers::IMSocketChatWar(MessageBody body)
{
    HandleChannel(*this, body, kWar, "IMSocketChatWar");
}

void CChatHandlers::IMSocketChatChatroom(MessageBody body)
{
    HandleChannel(*this, body, kChatroom, "IMSocketChatChatroom");
}
