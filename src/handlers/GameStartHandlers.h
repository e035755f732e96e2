#pragma once
// The game start answer, the entry into the field, the map-loaded step and the entry after a
// reconnect; the game-end notice, after which the client returns to the select screen (or quits).

#include "core/DateTime.h"
#include "handlers/HandlerGroup.h"

#include <string>

// The start of the game on a server, as the game start answer or an arena switch gives it.
struct FIELD_ENTRY_RECORD
{
    char szTitle[3][20]; // the server title's parts three, two and one
    uint16_t MapIndex;
    uint16_t ChannelIndex;
    uint8_t byCityMap;
    int16_t Position[3];
    uint16_t EntryWord;
    uint32_t InternetCafe;
};

class CGameStartHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketCharacterGamestartOK(MessageBody body);
    // What every game start does, on the main server and after a server switch: the server's
    // title, the city mode and the field entry; the pilot's items are asked for anew.
    void EnterGameOnServer(const FIELD_ENTRY_RECORD& entry, int serverChange);
    void PrepareFieldEntry(const int16_t position[3], uint16_t entryWord, int serverChange);
    // Runs on the main thread once the map-loading job has swapped the map (the job only loads).
    void OnFieldMapLoaded();
    void RequestHappyHourInfo();
    void SendNotifyMsgGet();
    void FieldSocketCharacterConnectGamestartOK(MessageBody body);
    void EnterFieldAfterReconnect(const int16_t position[3], uint16_t entryWord);
    // windowMessage: the main or the arena field socket's notification.
    void FieldSocketCharacterGameendOK(UINT windowMessage, MessageBody body);
    std::string MemberEndText() const;
    // The city or field of the map just loaded, with the entry's map variant for each.
    void EnterLoadedMap(uint16_t map, uint8_t cityVariant, uint8_t fieldVariant, uint8_t arrived);

    const char* GetServerTitle() const { return m_szServerTitle; }
    BOOL IsEntryPending() const { return m_bEntryPending; }
    BOOL IsGameEntered() const { return m_bGameEntered; }
    void SetGuildLoaded(BOOL loaded) { m_bGuildLoaded = loaded; }
    // The client quits once the field server confirms the game end.
    void SetQuitAfterGameEnd(BOOL quit) { m_bQuitAfterGameEnd = quit; }
    void ClearSelection() { m_nSelection[0] = m_nSelection[1] = m_nSelection[2] = 0; }

private:
    char m_szServerTitle[64] = {}; // "%s[%s] %s" of three 20-byte names
    int16_t m_EntryPosition[3] = {};
    uint16_t m_nEntryWord = 0;
    BOOL m_bEntryPending = FALSE;
    BOOL m_bCityBuildingListRead = FALSE; // cleared at game start for privileged pilots
    BOOL m_bGameEntered = FALSE;
    BOOL m_bGuildLoaded = FALSE;
    BOOL m_bQuitAfterGameEnd = FALSE;
    // No message tells the client that the account is a member's, so the member lines stay off.
    BOOL m_bMemberAccount = FALSE;
    CDateTime m_MemberEndDate;
    int32_t m_nSelection[3] = {};
    D3DVECTOR m_vSavedPosition{};
};
