#pragma once
// The guild page and its recruiting pages as the guild handlers reach them (internal to handlers/).

#include "platform/Types.h"

class CHandlerGroup;
class IGuildWindow;
class IGuildRecruitPages;

// Null outside the game or before the community window.
IGuildWindow* GuildWindow();
IGuildRecruitPages* GuildRecruitPages();
// A line of the guild's colours (kind 10).
void AddGuildLine(CHandlerGroup& group, const char* text, DWORD colour = 0xFF00FF);
