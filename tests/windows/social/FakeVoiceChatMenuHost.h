/*
 * Runs the voice chat menu on prepared answers about the call, the formation, the guild and two
 * pilots. A requested call and its pending mark go into the same list, which shows their order.
 * Text focus, IME and the open flag are kept as plain state, and the typed name passes through the
 * process-wide g_ImeContext, cleared at both ends of the host's life.
 */
#pragma once
// A voice chat menu host for tests: the call state, the own formation and guild and the pilots in
// the map are fields the test sets; what the menu asks for, shows and plays is recorded in order.

#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "windows/social/VoiceChatMenuWindow.h"

#include <string>
#include <utility>
#include <vector>

class CFakeVoiceChatMenuHost : public IVoiceChatMenuHost
{
public:
    CFakeVoiceChatMenuHost() { g_ImeContext.ClearAll(); }
    ~CFakeVoiceChatMenuHost() override { g_ImeContext.ClearAll(); }

    int VoiceCallState() const override { return callState; }
    int VoiceGroupKind() const override { return groupKind; }
    void RequestVoiceCall(const char* name) override { calls.push_back(std::string("call ") + name); }
    void MarkVoiceCallPending() override { calls.push_back("pending"); }
    // Fixed at 2, which by default makes "Wing" a pilot of the own influence and "Rival", with 4,
    // one of another.
    uint8_t OwnInfluence() const override { return 2; }
    // Compares the name with case and writes `influence` on a match; for an unknown pilot the
    // caller's value stays.
    bool FindPilotInfluence(const char* name, uint8_t& influence) const override
    {
        for (const auto& [pilot, nation] : pilots)
            if (pilot == name)
            {
                influence = nation;
                return true;
            }
        return false;
    }
    bool InFormation() const override { return inFormation; }
    bool IsFormationCallFlagged() const override { return formationCall; }
    bool InGuild() const override { return inGuild; }
    bool GuildAllowsCall() const override { return guildAllows; }
    bool IsGuildCallFlagged() const override { return guildCall; }
    void AddSystemLine(const char* text, DWORD) override { lines.push_back(text); }
    void OpenMessageBox(const char* text, int type) override { boxes.push_back({type, text}); }
    void PlaySound(int effect) override { sounds.push_back(effect); }
    bool IsTopWindow() const override { return top; }
    void BringToFront() override { ++raised; }
    CTextInput* TextInput() override { return &input; }
    void SetTextFocus(bool on) override { focus = on; }
    // Takes over the focus as it is at this moment. SetTextFocus(true) followed by this call gives
    // true; the other order leaves imeApplied false, so the test can tell whether the menu set the
    // focus first.
    void ApplyImeFromFocus() override { imeApplied = focus; }
    // Stays true once set, so it tells that a detach happened but not how often or when.
    void DetachIme() override { imeDetached = true; }
    void ClearPendingText() override
    {
        g_ImeContext.ClearAll();
        // Resets the length and leaves the buffer's bytes in place, so a check has to go by the
        // length.
        input.m_nLength = 0;
    }
    bool IsMenuOpen() const override { return open; }
    // Feeds IsMenuOpen(), so after the menu closes itself it also finds itself closed.
    void SetMenuOpen(bool on) override { open = on; }

    int callState = 0;
    int groupKind = 0;
    std::vector<std::pair<std::string, uint8_t>> pilots{{"Wing", 2}, {"Rival", 4}};
    bool inFormation = true;
    bool formationCall = false;
    bool inGuild = true;
    bool guildAllows = true;
    bool guildCall = false;
    bool top = true;
    bool open = true;
    bool focus = false;
    bool imeApplied = false;
    bool imeDetached = false;
    int raised = 0;
    CTextInput input;
    std::vector<std::string> calls;
    std::vector<std::string> lines;
    std::vector<std::pair<int, std::string>> boxes;
    std::vector<int> sounds;
};
