#pragma once
// The voice chat: the IM server's call messages and the one-to-one call state, the chat window's
// voice commands, and the voice program, which the client starts at every field entry and which
// tells it the call's status, errors, group members, talk right and volume.

#include "faces/HandlerServices.h"
#include "handlers/HandlerGroup.h"

struct COPYDATASTRUCT;

class CVoiceHandlers final : public CHandlerGroup, public IVoiceCalls
{
public:
    using CHandlerGroup::CHandlerGroup;

    // The voice program's messages (wParam: the sending window); taken only from the voice
    // program the client started.
    void OnVoIPMessage(WPARAM wParam, const COPYDATASTRUCT& data);
    // The voice program: started at every field entry, told to quit at every game end.
    void StartVoiceProgram();
    void SendVoiceQuit();
    void IMSocketVoipSetOK(MessageBody body);
    void IMSocketTypeD001(MessageBody body);
    void IMSocketTypeD010(MessageBody body);
    void IMSocketTypeD011(MessageBody body);
    void IMSocketTypeD012(MessageBody body);
    void IMSocketTypeD081(MessageBody body);
    void IMSocketTypeD084(MessageBody body);
    void IMSocketTypeD085(MessageBody body);
    void IMSocketTypeD0FF(MessageBody body);
    // A command to the voice program: code, sub-code and value packed as the program reads them.
    void SendVoiceCommand(uint8_t command, uint8_t subCode, int16_t value = 0, const void* payload = nullptr,
                          uint32_t size = 0) override;
    // The own side leaves a guild call (the guild record was dropped while one ran).
    void EndGuildVoiceCall();
    // The own side leaves the formation call (the formation ended while one ran).
    void EndFormationVoiceCall() override;
    int GetVoiceCallState() const override { return m_nVoiceCallState; }
    int GetVoiceGroupKind() const override { return m_nVoiceGroupKind; }
    int IsVoiceCaller() const override { return m_bVoiceCaller; }
    uint32_t GetVoiceCallId() const override { return m_nVoiceCallId; }
    const char* GetVoicePeerName() const { return m_szVoicePeerName; }
    // The voice boxes' own steps: the call state with the pending flag, the group-call kind and
    // the partner's name (cut to 19 bytes).
    void SetVoiceCall(int state, int pending) override
    {
        m_nVoiceCallState = state;
        m_bVoiceCaller = pending;
    }
    // A game end or a server change ends any call.
    void SetVoiceCallState(int state) override { m_nVoiceCallState = state; }
    void SetVoiceGroupKind(int kind) override { m_nVoiceGroupKind = kind; }
    void SetVoicePeerName(const char* name) override;
    // The one-to-one call request of the call box, "/通话" and the menus (state 0 only).
    void RequestVoiceCall(const char* peerName) override;
    // The call request refused on the server alone (the voice program is left as it is), the call
    // state and the caller flag reset: the question was closed unasked.
    void RefuseVoiceCallUnasked();
    // The chat window's voice commands (IVoiceCalls::VOICE_CHAT_COMMAND).
    void RunVoiceChatCommand(VOICE_CHAT_COMMAND command, const char* name = "") override;
    // The voice program's channel closed: no voice program until the next start.
    void OnVoiceProgramGone(HWND child);
    // Takes a channel to a voice program started elsewhere (tests and tools).
    HWND AttachVoiceProgram(int channel);

private:
    int m_nVoiceCallState = 6; // no voice program yet
    int m_bVoiceCaller = 0;
    int m_nVoiceGroupKind = 0;
    uint32_t m_nVoiceCallId = 0;
    char m_szVoicePeerName[20] = {};
    HWND m_hVoIPWindow = nullptr; // the voice program once it has announced itself
    HWND m_hVoIPChild = nullptr;  // the voice program the client started
};
