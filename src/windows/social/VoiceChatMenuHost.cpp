// The running client's answers to the voice chat menu: the call state of the voice handlers, the
// pilots of the scene, the own formation and guild, the interface's stacking, the shared text
// input and the game main's voice-menu flag. Lines, boxes and sounds go through the chat window's
// host.
#include "windows/social/VoiceChatMenuWindow.h"

#include "faces/EngineServices.h"
#include "faces/WindowServices.h"
#include "faces/HandlerServices.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/CommunityRecords.h"
#include "windows/GameMainFace.h"
#include "windows/social/ChatWindowHost.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <strings.h>

namespace
{
// The line kind that AddSystemLine passes to the chat window's host for the menu's own lines.
constexpr int kVoiceMenuLineKind = 10;

// Keeps nothing between calls. What the chat window's host already answers is passed on to it, so
// both windows see the same formation and guild call flags; the rest is looked up on the spot.
class CClientVoiceChatMenuHost : public IVoiceChatMenuHost
{
public:
    int VoiceCallState() const override
    {
        const IVoiceCalls* voice = faces::Handlers<IVoiceCalls>();
        // With no voice handlers the state is 6, so the menu's tests for state 0 fail and no new
        // call is started.
        return voice ? voice->GetVoiceCallState() : 6;
    }
    int VoiceGroupKind() const override
    {
        const IVoiceCalls* voice = faces::Handlers<IVoiceCalls>();
        // The fallback 0 is also the code for a one-to-one call, so the kind means something only
        // together with the call state.
        return voice ? voice->GetVoiceGroupKind() : 0;
    }
    void RequestVoiceCall(const char* name) override
    {
        if (IVoiceCalls* voice = faces::Handlers<IVoiceCalls>()) voice->RequestVoiceCall(name);
    }
    void MarkVoiceCallPending() override
    {
        // The first 1 is the requesting state, the second the pending mark.
        if (IVoiceCalls* voice = faces::Handlers<IVoiceCalls>()) voice->SetVoiceCall(1, 1);
    }
    uint8_t OwnInfluence() const override
    {
        const CHARACTER_INFO* own = Chat().OwnCharacter();
        return own ? own->InfluenceType : 0;
    }
    bool FindPilotInfluence(const char* name, uint8_t& influence) const override
    {
        if (!g_pScene) return false;
        // Empty entries are skipped. The comparison stops at the size of the record's name field,
        // so it does not read past a name that fills it. The influence is written only on a match;
        // on false the caller's value stays as it was.
        for (const auto& [index, gear] : g_pScene->m_OtherGears)
            if (gear && strncasecmp(gear->m_Record.CharacterName, name, sizeof(gear->m_Record.CharacterName)) == 0)
            {
                influence = gear->m_Record.InfluenceType;
                return true;
            }
        return false;
    }
    bool InFormation() const override { return Chat().OwnFormationRole() != 0; }
    bool IsFormationCallFlagged() const override { return Chat().IsFormationCallFlagged(); }
    bool InGuild() const override { return Guild() != nullptr; }
    bool GuildAllowsCall() const override
    {
        // No guild record means no call, and with a record only state 0 allows one.
        const GUILD_INFO_RECORD* guild = Guild();
        return guild && guild->GuildState == 0;
    }
    bool IsGuildCallFlagged() const override { return Chat().IsGuildCallFlagged(); }

    void AddSystemLine(const char* text, DWORD colour) override
    {
        Chat().AddSystemLine(text, colour, kVoiceMenuLineKind);
    }
    void OpenMessageBox(const char* text, int type) override { Chat().OpenMessageBox(text, type, nullptr); }
    void PlaySound(int effect) override { Chat().PlaySound(effect); }
    bool IsTopWindow() const override { return g_pInterface && g_pInterface->GetTopWindow() == UI_LAYER_VOICE_MENU; }
    void BringToFront() override
    {
        if (g_pInterface) g_pInterface->BringToFront(UI_LAYER_VOICE_MENU);
    }
    CTextInput* TextInput() override { return GetAppTextInput(); }
    void SetTextFocus(bool on) override
    {
        // Changes the focus only. The menu calls this on every Render, so the input method is left
        // to ApplyImeFromFocus and DetachIme.
        SetAppTextInputActive(on);
    }
    void ApplyImeFromFocus() override
    {
        // Sets the focus to the value it already has, through the call that makes the input method
        // follow it.
        SetAppTextInputAndIme(IsAppTextInputActive());
    }
    void DetachIme() override { Chat().EnableIme(false); }
    void ClearPendingText() override { AppClearChatInput(); }
    bool IsMenuOpen() const override { return g_pGameMainFace && g_pGameMainFace->IsVoiceMenuShown(); }
    void SetMenuOpen(bool open) override
    {
        if (g_pGameMainFace) g_pGameMainFace->SetVoiceMenuShown(open ? 1 : 0);
    }

private:
    static IChatWindowHost& Chat() { return GetClientChatWindowHost(); }
    // Null stands both for a missing guild page and for a page without a record, so callers have
    // one pointer to test.
    static const GUILD_INFO_RECORD* Guild()
    {
        IGuildWindow* guild = faces::Window<&ISocialWindows::GuildWindow>();
        return guild ? guild->GetGuildInfo() : nullptr;
    }
};
} // namespace

// One host, made on first use and kept to the end of the program. A menu built with a null host
// stores its address, which therefore stays valid.
IVoiceChatMenuHost& GetClientVoiceChatMenuHost()
{
    static CClientVoiceChatMenuHost host;
    return host;
}
