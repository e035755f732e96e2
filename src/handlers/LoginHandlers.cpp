// The field login with the account's pilot list, the select screen's pilot replies, the IM login
// and the game start request.
#include "handlers/LoginHandlers.h"

#include "core/GbkText.h"
#include "data/InfoDumper.h"
#include "faces/GameState.h"
#include "faces/HudWindows.h"
#include "faces/SelectWindow.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/HandlerCommon.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "interface/LoadingScreen.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/IMWinSocket.h"
#include "net/LauncherLine.h"
#include "net/MessageTypes.h"
#include "net/RequestLock.h"
#include "platform/ByteReader.h"
#include "platform/WinSock.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string.h>

namespace
{
constexpr size_t kAddressTextSize = 16;
// Byte offsets into the login answer, not counts. The account takes bytes 0 to 3 and the count
// byte 4, and the pilot entries start at 8.
constexpr size_t kLoginAnswerEntries = 8;
constexpr size_t kVoIPAddresses = 320;
// Two voice servers of 16 + 2 bytes each follow offset 320, which gives 320 + 36 = 356 for the
// secondary password flags. A change to the server count or the address width moves this offset.
constexpr size_t kSecondaryPasswordBytes = 356;
constexpr size_t kAppearanceSize = 68;

void SendGetCharacter(uint32_t account, uint32_t characterNumber)
{
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::CharacterGetCharacter(account, characterNumber));
}
} // namespace

void CLoginHandlers::SendFieldLogin(CWinSocket* socket)
{
    // One entry serves both connections: a login due on the arena socket is handed to the arena
    // switch, and the launcher's login string is not used here.
    if (m_pFieldSocketManager && socket == m_pFieldSocketManager->GetArenaSocket())
    {
        m_Handlers.ArenaSwitch().SendArenaLogin();
        return;
    }
    char address[kAddressTextSize] = {};
    // When no local address is found, the login goes out with an empty address text.
    if (const uint32_t local = ws::GetLocalHostAddress())
    {
        // Network order: the first octet lies first.
        const auto* octet = reinterpret_cast<const uint8_t*>(&local);
        std::snprintf(address, sizeof(address), "%d.%d.%d.%d", octet[0], octet[1], octet[2], octet[3]);
    }
    const LAUNCHER_FIELDS& launcher = m_App.GetLauncherFields();
    // The login carries the launcher's login string: its buffer is wiped once sent.
    CRequest login = FieldRequests::ConnectLogin(FixedFieldView(launcher.szAccountName, sizeof(launcher.szAccountName)),
                                                 FixedFieldView(launcher.szLoginKey, sizeof(launcher.szLoginKey)), address);
    FieldRequests::Send(g_pFieldSocketManager, login);
    login.Wipe();
}

// Reads the answer through separate readers placed at fixed offsets, so the number of pilots
// filled in never shifts where the voice servers and password flags are read.
void CLoginHandlers::FieldSocketConnectLoginOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t account = reader.read<uint32_t>();
    // A count beyond the answer's three entries fills the three slots.
    const size_t count = std::min<size_t>(reader.read<uint8_t>(), SELECT_SLOT_COUNT);
    // The offset is clamped because subspan past the end is undefined; a body shorter than the
    // offset gives an empty reader instead.
    orv::ByteReader entries(body.subspan(std::min(body.size(), kLoginAnswerEntries)));
    orv::ByteReader voip(body.subspan(std::min(body.size(), kVoIPAddresses)));
    orv::ByteReader password(body.subspan(std::min(body.size(), kSecondaryPasswordBytes)));

    m_bySecondaryPasswordEnabled = password.read<uint8_t>();
    m_bySecondaryPasswordSet = password.read<uint8_t>();
    // The lock starts closed only when the feature is enabled and a password is set: enabled 1 and
    // set 1 give 1, while enabled 0 gives 0 whatever the set flag says.
    m_bySecondaryPasswordLocked = m_bySecondaryPasswordEnabled ? m_bySecondaryPasswordSet : 0;

    m_nAccountUniqueNumber = account;
    ISelectWindow* select = faces::SelectWindow();
    if (select) select->ReattachSlotEffects();
    m_App.ResetTargetMarks();

    if (count > 0)
    {
        CHARACTER_SUMMARY first{};
        for (size_t i = 0; i < count; ++i)
        {
            const CHARACTER_SUMMARY summary = entries.read<CHARACTER_SUMMARY>();
            // The first entry is kept outside the loop because its pilot number is needed for the
            // request below, even when there is no select window to fill.
            if (i == 0) first = summary;
            if (m_pInterface && select) select->SetSlot(static_cast<int>(i), summary);
        }
        // The list holds summaries only. The full record is requested for the first pilot, and its
        // reply arrives in FieldSocketCharacterGetCharacterOK. An account without pilots sends
        // nothing and leaves requests as they were.
        SendGetCharacter(m_nAccountUniqueNumber, first.CharacterUniqueNumber);
        SetRequestEnable(FALSE);
    }

    for (VOIP_SERVER& server : m_VoIPServers)
    {
        CopyGbkText(server.szAddress, sizeof(server.szAddress), voip.readFixedString(kAddressTextSize));
        server.nPort = voip.read<uint16_t>();
    }

    if (m_pFadingOverlay) m_pFadingOverlay->Finish();
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::InfoGetServerDateTime());
    if (m_pInfoDumper) m_pInfoDumper->SetLoginRecord(body);
    m_App.ClipCursorToWindow();
}

void CLoginHandlers::FieldSocketCharacterGetCharacterOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const CHARACTER_INFO character = reader.read<CHARACTER_INFO>();
    ISelectWindow* select = faces::SelectWindow();
    if (reader.ok() && m_pInterface && select) select->StoreCharacterInfo(character);
}

// The reply carries a full CHARACTER_INFO followed by the appearance bytes. The slot takes a
// summary, so the shared fields are copied over one by one and the appearance is read straight
// behind the record.
void CLoginHandlers::FieldSocketCharacterCreateOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const CHARACTER_INFO character = reader.read<CHARACTER_INFO>();
    CHARACTER_SUMMARY summary{};
    std::memcpy(summary.CharacterName, character.CharacterName, sizeof(summary.CharacterName));
    summary.CharacterUniqueNumber = character.CharacterUniqueNumber;
    summary.Race = character.Race;
    summary.UnitKind = character.UnitKind;
    summary.PilotFace = character.PilotFace;
    summary.PilotKind = character.PilotKind;
    reader.readBytes(summary.Appearance, kAppearanceSize);
    ISelectWindow* select = faces::SelectWindow();
    if (select)
    {
        // The first empty slot, not the slot whose number is the count of pilots held: after the
        // middle pilot was deleted, that would be the last pilot's slot, overwritten.
        const int slot = select->FindFreeSlot();
        // A negative slot means all are taken; the new pilot is then not placed, but its full
        // record is still requested.
        if (slot >= 0) select->SetSlot(slot, summary);
    }
    SendGetCharacter(m_nAccountUniqueNumber, summary.CharacterUniqueNumber);
    SetRequestEnable(FALSE);
    if (select)
    {
        select->ArrangeSlots(3);
        select->ReattachSlotEffects();
        select->StopCreationWait();
    }
    m_App.ResetTargetMarks();
    m_App.ChangeGameState(GAME_STATE_SELECT);
}

// The reply names no pilot, so the slot to empty is taken from the current selection. It must be
// read before another slot is selected below.
void CLoginHandlers::FieldSocketCharacterDeleteOK()
{
    ISelectWindow* select = faces::SelectWindow();
    if (select)
    {
        const int slot = select->GetSelectedSlot();
        select->SetSlot(slot, CHARACTER_SUMMARY{});
        select->ClearSlot(slot);
        // Searched after the clearing, so the deleted pilot's slot cannot be chosen again. With no
        // pilot left the selection is not moved.
        const int first = select->FindFirstOccupiedSlot();
        if (first >= 0) select->SelectCarouselSlot(first);
    }
    m_App.ResetTargetMarks();
    if (select) select->ReattachSlotEffects();
    SetRequestEnable(TRUE);
    m_Handlers.Requests().SetWaitMarkPhase(CRequestLock::WAIT_MARK_IDLE);
    if (select) select->SetDeleteResult(0);
}

void CLoginHandlers::SendIMLogin(const char* accountName, const char* characterName, const char* loginString)
{
    CLoadingScreen* loading = m_pInterface ? m_pInterface->GetLoadingScreen() : nullptr;
    // Progress 0 means no IM login has gone out yet. Sending sets it to 1, so a repeated call
    // returns here and the login is sent once per loading run.
    if (!loading || loading->GetProgressFlag() != 0) return;
    CRequest login = IMRequests::ConnectLogin(FixedFieldView(accountName, LOGIN_ACCOUNT_NAME_SIZE),
                                              FixedFieldView(characterName, SIZE_MAX_CHARACTER_NAME),
                                              FixedFieldView(loginString, sizeof(LAUNCHER_FIELDS::szLoginKey)));
    IMRequests::Send(g_pIMSocketManager, login);
    login.Wipe();
    loading->SetProgressFlag(1);
}

void CLoginHandlers::SendOwnIMLogin()
{
    if (!g_pMyGear) return;
    const LAUNCHER_FIELDS& launcher = m_App.GetLauncherFields();
    SendIMLogin(launcher.szAccountName, g_pMyGear->Pilot().Record().CharacterName, launcher.szLoginKey);
}

void CLoginHandlers::IMSocketConnectLoginOK()
{
    CLoadingScreen* loading = m_pInterface ? m_pInterface->GetLoadingScreen() : nullptr;
    if (!loading) return;
    // SendGameStart refuses any progress but 2, so this must be set before the call below.
    loading->SetProgressFlag(2);
    loading->AdvanceBar();
    if (g_pMyGear) SendGameStart(g_pMyGear->Pilot().ClientIndex(), g_pMyGear->Pilot().CharacterUniqueNumber());
    // Set here as well because SendGameStart reaches its own step to 3 only when it sends; without
    // an own pilot the progress would stay at 2.
    loading->SetProgressFlag(3);
    loading->AdvanceBar();
}

void CLoginHandlers::SendGameStart(uint16_t clientIndex, uint32_t characterNumber)
{
    CLoadingScreen* loading = m_pInterface ? m_pInterface->GetLoadingScreen() : nullptr;
    // The start goes out only after the IM login was accepted (progress 2) and only once, guarded
    // by m_bStarted. Calls at any other progress do nothing.
    if (!loading || loading->GetProgressFlag() != 2 || loading->m_bStarted == 1) return;
    // The game start goes whatever lock an earlier request left.
    m_Handlers.Requests().ClearRequestLock();
    TakeRequestLock(T_FC_CHARACTER_GAMESTART);
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::CharacterGameStart(clientIndex, characterNumber));
    loading->SetProgressFlag(3);
    loading->m_bStarted = 1;
    SetRequestEnable(FALSE);
}
