#pragma once
// The field login with the account's pilot list, the select screen's pilot replies, the IM login
// and the game start request.

#include "faces/HandlerServices.h"
#include "handlers/HandlerGroup.h"

class CWinSocket;

// One address of the voice servers, passed to the voice program.
struct VOIP_SERVER
{
    char szAddress[16];
    uint16_t nPort;
};

class CLoginHandlers final : public CHandlerGroup, public IAccountLogin
{
public:
    using CHandlerGroup::CHandlerGroup;

    void SendFieldLogin(CWinSocket* socket);
    void FieldSocketConnectLoginOK(MessageBody body);
    void FieldSocketCharacterGetCharacterOK(MessageBody body);
    void FieldSocketCharacterCreateOK(MessageBody body);
    void FieldSocketCharacterDeleteOK();
    void SendIMLogin(const char* accountName, const char* characterName, const char* loginString);
    // The IM login of the own pilot with the launcher's account and login string.
    void SendOwnIMLogin();
    void IMSocketConnectLoginOK();
    void SendGameStart(uint16_t clientIndex, uint32_t characterNumber);

    uint8_t IsSecondaryPasswordEnabled() const override { return m_bySecondaryPasswordEnabled; }
    uint8_t HasSecondaryPassword() const override { return m_bySecondaryPasswordSet; }
    uint8_t IsSecondaryPasswordLocked() const { return m_bySecondaryPasswordLocked; }
    void SetSecondaryPasswordLocked(uint8_t locked) { m_bySecondaryPasswordLocked = locked; }
    void SetHasSecondaryPassword(uint8_t set) { m_bySecondaryPasswordSet = set; }
    uint32_t GetAccountUniqueNumber() const { return m_nAccountUniqueNumber; }
    const VOIP_SERVER& GetVoIPServer(int index) const { return m_VoIPServers[index & 1]; }
    std::span<const VOIP_SERVER> GetVoIPServers() const { return m_VoIPServers; }

private:
    uint32_t m_nAccountUniqueNumber = 0;
    VOIP_SERVER m_VoIPServers[2] = {};
    uint8_t m_bySecondaryPasswordEnabled = 0;
    uint8_t m_bySecondaryPasswordSet = 0;
    uint8_t m_bySecondaryPasswordLocked = 0;
};
