// The running client's answers to the chat window's voice-call control: the voice handlers' call
// state and their channel to the voice program, the message boxes, the game main's volume and call
// kind, the own formation and the guild page.
#include "windows/social/VoiceOptionsPanel.h"

#include "faces/HandlerServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/SocialWindows.h"
#include "interface/Interface.h"
#include "net/CommunityRecords.h"
#include "windows/GameMainFace.h"
#include "world/Formation.h"
#include "world/MyGear.h"

namespace
{
// A member's voice mode outside every call.
constexpr int kVoiceCallHostNoVoice = 201;

// Holds no state: each method looks up its handler, window or game object anew, because any of
// them may be absent. A command then does nothing and a question gets a fixed answer.
class CClientVoiceCallHost : public IVoiceCallHost
{
public:
    // Without voice handlers the answer is 6, the state in which no communication is possible, and
    // not 0, which would read as free to call.
    int VoiceCallState() const override { return Voice() ? Voice()->GetVoiceCallState() : 6; }
    void SetVoiceCall(int state, int pending) override
    {
        if (Voice()) Voice()->SetVoiceCall(state, pending);
    }
    void SetVoiceCallState(int state) override
    {
        if (Voice()) Voice()->SetVoiceCallState(state);
    }
    void SetVoiceGroupKind(int kind) override
    {
        if (Voice()) Voice()->SetVoiceGroupKind(kind);
    }
    // 0 stands for no call number when there are no voice handlers.
    uint32_t VoiceCallNumber() const override { return Voice() ? Voice()->GetVoiceCallId() : 0; }
    void SendVoiceProgramCommand(uint8_t command, uint8_t subKind) override
    {
        if (Voice()) Voice()->SendVoiceCommand(command, subKind);
    }
    void OpenCallBox(const char* text, int type, int seconds) override
    {
        if (IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>())
            boxes->AddMessageBox(text, type, 0, 0, seconds);
    }
    int VoiceVolume() const override
    {
        // Without the game main the volume reads as 100, while a volume sent in that state is
        // dropped.
        return g_pGameMainFace ? static_cast<int>(g_pGameMainFace->GetVoiceVolume()) : 100;
    }
    void SendVoiceVolume(int volume) override
    {
        if (g_pGameMainFace) g_pGameMainFace->SendVoiceVolume(volume);
    }
    void SetInterfaceVoiceMode(int mode) override
    {
        if (g_pGameMainFace) g_pGameMainFace->SetVoiceMode(mode);
    }
    void SetVoiceChatActive(int on) override
    {
        if (g_pGameMainFace) g_pGameMainFace->SetVoiceChatActive(on);
    }
    void SetFormationCall(bool on) override
    {
        if (CFormation* formation = Formation()) formation->m_bVoiceCall = on ? 1 : 0;
    }
    int FormationLeaderVoiceMode() const override
    {
        const CFormation* formation = Formation();
        // Without a formation the leader reads as a member outside every call, so the caller needs
        // no separate test for a missing formation.
        return formation ? formation->GetLeaderVoiceCode() : kVoiceCallHostNoVoice;
    }
    void ClearFormationVoiceMarks() override
    {
        if (CFormation* formation = Formation()) formation->ClearAllVoiceMarks();
    }
    void SetGuildCall(bool on) override
    {
        if (IGuildWindow* guild = Guild()) guild->SetVoiceCall(on ? 1 : 0);
    }
    bool IsGuildCommanderInCall() const override
    {
        IGuildWindow* guild = Guild();
        if (!guild) return false;
        // The first member of rank 1 decides and ends the search. A missing guild page, or a list
        // without that rank, counts as not in a call.
        for (const GUILD_MEMBER_RECORD& member : guild->Members())
            if (member.GuildRank == 1) return member.VoiceCode != GUILD_VOICE_NONE;
        return false;
    }
    void ClearGuildVoiceMarks() override
    {
        if (IGuildWindow* guild = Guild()) guild->ClearVoiceProgramFlags();
    }
    // The guild page can exist without a guild record, so both are tested before 1 is returned.
    int LastSeenHasGuild() const override { return Guild() && Guild()->GetGuildInfo() ? 1 : 0; }
    void BringToFront() override
    {
        if (g_pInterface) g_pInterface->BringToFront(UI_LAYER_VOICE_OPTIONS);
    }

private:
    static IVoiceCalls* Voice() { return faces::Handlers<IVoiceCalls>(); }
    // The formation is reached through the own gear, so it is null while there is no gear, and
    // callers must test it.
    static CFormation* Formation() { return g_pMyGear ? g_pMyGear->GetFormation() : nullptr; }
    static IGuildWindow* Guild() { return faces::Window<&ISocialWindows::GuildWindow>(); }
};
} // namespace

// The host is built on the first call and lasts until the program ends, so the reference may be
// kept. As it has no fields, its users cannot disturb one another.
IVoiceCallHost& GetClientVoiceCallHost()
{
    static CClientVoiceCallHost host;
    return host;
}
