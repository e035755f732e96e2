#pragma once
// The dispatchers of the field and IM servers: the notifications of the main and the arena
// sockets become handler calls through the dispatch tables; and the connection-level reactions
// of both sides.

#include "handlers/HandlerGroup.h"

class CWinSocket;
struct RECEIVED_MESSAGE;

class CConnectionHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    // The socket notifications of both connection managers. The field dispatcher reads nothing
    // while a map-loading job runs; the job's end notification reads on.
    void OnFieldSocketMessage(WPARAM wParam, UINT msg);
    void OnIMSocketMessage(WPARAM wParam, UINT msg);
    // One message through the lock and its table entry, as the dispatchers hand each on.
    void DispatchFieldMessage(const RECEIVED_MESSAGE& message);
    void DispatchIMMessage(const RECEIVED_MESSAGE& message);
    // A map-loading job was started: the field dispatcher enters its map once the job has ended,
    // before it reads any message behind the map change.
    void ExpectMapLoaded() { m_bMapLoadedPending = TRUE; }
    // The type of the last message each dispatcher handled; 0 before the first.
    uint32_t GetPreviousFieldType() const { return m_nPrevFieldType; }
    uint32_t GetPreviousIMType() const { return m_nPrevIMType; }

    void OnFieldSocketConnect(uint16_t connected, CWinSocket* socket);
    void OnFieldSocketClosed();
    void FieldSocketUnknown(MessageBody message);
    void IMSocketUnknown(MessageBody message);
    void FieldSocketConnectClose(MessageBody body);
    void FieldSocketConnectNotifyServerShutdown();
    void IMSocketConnectClose(MessageBody body);
    void IMSocketString128(MessageBody body);
    // T_FC_SKILL_SETUP_SKILL_OK_DONE in the arena: the quick slots bind the skills now held.
    void OnArenaSkillSetupDone();

private:
    CWinSocket* GetFieldSocketByMessage(UINT msg) const;
    CWinSocket* GetIMSocketByMessage(UINT msg) const;

    uint32_t m_nPrevFieldType = 0;
    uint32_t m_nPrevIMType = 0;
    BOOL m_bMapLoadedPending = FALSE; // the map-loaded step runs once the job has loaded the map
    // An arena notification was held back during a map load; the job's end reads that queue too.
    BOOL m_bArenaNotifyHeld = FALSE;
};
