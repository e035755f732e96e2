#pragma once
// The way to an arena server: its connections and logins, and the move question; the move of the
// pilot, its record and its world between the main server and the arena server, both ways. The
// arena manager keeps the switch's state between the messages.

#include "faces/HandlerServices.h"
#include "handlers/HandlerGroup.h"

#include <memory>

class CArenaManager;
struct CHARACTER_INFO;
struct FIELD_ENTRY_RECORD;

class CArenaSwitchHandlers final : public CHandlerGroup, public IArenaSwitch
{
public:
    CArenaSwitchHandlers(HandlerHost& host, const APP_OBJECTS& objects, CServerHandlers& handlers);
    ~CArenaSwitchHandlers() override;

    // The arena manager lives from the application's start to its end, as its other managers.
    void CreateArenaManager();
    void DeleteArenaManager();
    CArenaManager* GetArenaManager() const { return m_pArenaManager.get(); }

    // The arena manager's state word; 4 and 5 while the pilot plays on an arena server.
    int GetArenaState() const override;
    void SetArenaState(int state);
    CHARACTER_INFO* GetArenaCharacter() const;
    CHARACTER_INFO* GetMainServerCharacter() const override;
    void SetMainServerCharacter(const CHARACTER_INFO& character) override;
    // The name without its server suffix while the pilot plays in the arena.
    void GetDisplayName(char (&out)[20], const char* name) const override;
    void ConnectArenaServer() override;
    void ConnectArenaServerByCommand() override;
    void SendArenaLogin();
    void ConnectArenaIM();
    void ConnectArenaIMByCommand();
    void SendArenaIMLogin();
    void OnArenaIMLoginOK();
    void RefreshArenaTeamList();
    void AskArenaMove();
    void ConfirmArenaMove() override;
    void AbortArenaConnect();
    void FieldSocketConnectArenaserverInfo(MessageBody body);
    void FieldSocketConnectArenaserverLoginOK(MessageBody body);
    void FieldSocketConnectArenaserverSserverGroupForClient(MessageBody body);
    void IMSocketConnectFmToImOK();
    void FieldSocketArenaPossibleGamestart(MessageBody body);
    void FieldSocketCharacterReadyGamestartFromArenaToMainserverOK(MessageBody body);
    void ResetWorldForServerChange();
    void SetOwnCharacter(const CHARACTER_INFO& character);
    void StartGameOnNewServer(const FIELD_ENTRY_RECORD& entry);
    int AdvanceArenaStateAfterMapLoad();
    void SendArenaCharacterGameStart();
    void SendMainServerGameStartAfterArena();
    void RequestReturnFromArena(int closeOnReturn);

private:
    std::unique_ptr<CArenaManager> m_pArenaManager;
};
