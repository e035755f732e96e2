#pragma once
// The chat message handlers: every channel's line with its prefix, colour and kind, the region
// balloons, the loudspeaker ticker and the whisper partners.

#include "handlers/HandlerGroup.h"

class CChatHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketChatMap(MessageBody body);
    void FieldSocketChatRegion(MessageBody body);
    void FieldSocketChatCashAll(MessageBody body);
    void FieldSocketChatArena(MessageBody body);
    void FieldSocketChatAllInfluence(MessageBody body);
    void FieldSocketChatOutpostGuild(MessageBody body);
    void IMSocketChatAll(MessageBody message);
    void IMSocketChatPtop(MessageBody body);
    void IMSocketChatParty(MessageBody body);
    void IMSocketChatGuild(MessageBody body);
    void IMSocketChatGetGuildOK(MessageBody body, UINT windowMessage);
    void IMSocketChatSellAll(MessageBody body);
    void IMSocketChatCashAll(MessageBody body);
    void IMSocketChatInfluenceAll(MessageBody message);
    void IMSocketChatWar(MessageBody body);
    void IMSocketChatChatroom(MessageBody body);
    // The loudspeaker ticker's line of kind 1 while the game main exists.
    void AddTickerNotice(const char* text, int flag);
};
