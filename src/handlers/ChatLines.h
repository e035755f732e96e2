#pragma once
// Helpers the chat, community and voice handlers share (internal to handlers/).

#include "platform/Types.h"

#include <string>
#include <string_view>

class CHandlerGroup;

// A line of the system message list with its kind; the chat window files it into its tabs.
void AddChatLine(CHandlerGroup& group, const char* text, DWORD colour, int kind, void* name1 = nullptr,
                 void* name2 = nullptr);
// The name is on the community reject list (ignoring case); false outside the game.
bool IsRejectedSender(const char* name);
// The own craft's ring of the last ten whisper partners: a known partner only becomes current;
// a new one takes the oldest slot. The own name is never recorded.
void RememberWhisperPartner(std::string_view name);
// The own pilot's name, empty without the own craft.
std::string OwnCharacterName();
// A voice line (colour 0x0000FF), kind 10 unless given.
void AddVoiceLine(CHandlerGroup& group, const char* text, int kind = 10);
// The call kind the chat window shows; nothing outside the game.
void SetChatVoiceMode(int mode);
