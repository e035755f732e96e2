#pragma once
// The chat window's voice-call control: the call kind it shows, the voice options panel (call
// toggles for the formation, the guild and the one-to-one call, the volume slider, the call
// invitation, OK and cancel), and the steps that start and end calls from it. The call state lives
// with the voice handlers and the volume with the game main; the panel reaches them through its
// host.

#include "platform/Types.h"
#include "windows/social/SocialImages.h"

#include <array>
#include <cstdint>
#include <memory>

class CUIWindow;
class IChatWindowHost;

// What the voice-call control needs beyond the chat window's host. The running client's host
// answers from the application (VoiceCallHost.cpp); tests hand one of their own.
class IVoiceCallHost
{
public:
    virtual ~IVoiceCallHost() = default;

    // The application's call state (0 none, 1 requesting, 5 connected, 6 cannot communicate), the
    // pending flag, the group-call kind (0 none, 1 formation, 2 guild) and the one-to-one call's number.
    virtual int VoiceCallState() const = 0;
    virtual void SetVoiceCall(int state, int pending) = 0;
    virtual void SetVoiceCallState(int state) = 0;
    virtual void SetVoiceGroupKind(int kind) = 0;
    virtual uint32_t VoiceCallNumber() const = 0;
    // A command word without payload to the voice program: command | sub-kind << 8.
    virtual void SendVoiceProgramCommand(uint8_t command, uint8_t subKind) = 0;
    // A message box; a timer of 0 seconds waits for the player.
    virtual void OpenCallBox(const char* text, int type, int seconds) = 0;
    // The game main's voice volume (1..100), the volume passed to the voice program, the call
    // kind it keeps and its voice-active flag.
    virtual int VoiceVolume() const = 0;
    virtual void SendVoiceVolume(int volume) = 0;
    virtual void SetInterfaceVoiceMode(int mode) = 0;
    virtual void SetVoiceChatActive(int on) = 0;
    // The own formation's call flag, its leader's voice mode (203: in the formation call) and the
    // members' voice marks.
    virtual void SetFormationCall(bool on) = 0;
    virtual int FormationLeaderVoiceMode() const = 0;
    virtual void ClearFormationVoiceMarks() = 0;
    // The guild page's call flag, whether its commander is in the call, the members' voice marks,
    // and whether the pilot was last seen in a guild (1).
    virtual void SetGuildCall(bool on) = 0;
    virtual bool IsGuildCommanderInCall() const = 0;
    virtual void ClearGuildVoiceMarks() = 0;
    virtual int LastSeenHasGuild() const = 0;
    // Raises the voice options' layer of the interface.
    virtual void BringToFront() = 0;
};

// The running client's host.
IVoiceCallHost& GetClientVoiceCallHost();

class CVoiceOptionsPanel
{
public:
    enum TOGGLE
    {
        TOGGLE_FORMATION,
        TOGGLE_GUILD,
        TOGGLE_SPARE,
        TOGGLE_ONE_TO_ONE,
        TOGGLE_COUNT
    };
    static constexpr int WIDTH = 305;
    static constexpr int DRAG_HEIGHT = 43;
    static constexpr int THUMB_RANGE = 65;
    static constexpr float VOLUME_INTERVAL = 0.25f;

    // `owner` is the chat window whose image archive the panel draws from.
    CVoiceOptionsPanel(const CUIWindow& owner, IChatWindowHost& chat, IVoiceCallHost& voice);
    ~CVoiceOptionsPanel();

    void Restore();
    void Invalidate();
    void Delete();
    void Render();
    // The volume throttle's clock.
    void Tick(float seconds) { m_fVolumeClock += seconds; }
    // Only while open: 2 consumed, 1 not.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // The call kind shown (0 none, 1 one-to-one, 2 formation, 3 guild); the toggles follow it.
    void SetVoiceMode(int kind);
    int GetVoiceMode() const { return m_nVoiceMode; }
    void ShowVoiceOptions(int open);
    bool IsOpen() const { return m_bOpen; }
    void UpdateVolumeThumb();
    void SetVoiceVolumeThrottled(int volume);
    int CheckOtherCallActive(int kind);
    void OnFormationCallButton();
    void OnGuildCallButton();
    // The invitation button; the chat input line's copy must be empty to ask for a name.
    void InviteOneToOneCall(const char* chatInput);
    void EndOneToOneCall();
    int EndFormationCall();
    int EndGuildCall();

    int GetThumb() const { return m_nThumb; }
    void SetThumb(int thumb) { m_nThumb = thumb; }
    int GetLastVolume() const { return m_nLastVolume; }
    int GetToggle(int toggle) const { return m_nToggle[toggle]; }
    void SetToggle(int toggle, int flag) { m_nToggle[toggle] = flag; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    // The chat input line's copy that the invitation button checks.
    void SetChatInput(const char* input) { m_pChatInput = input; }

private:
    void ShowRunningCall(int kind);
    void Refuse(const char* text, DWORD colour, int kind);
    int ThumbVolume() const { return m_nThumb * 100 / THUMB_RANGE; }
    bool Inside(int px, int py) const;
    bool OnToggle(int toggle, int px, int py) const;
    bool OnThumb(int px, int py) const;
    void OnRelease(int px, int py);
    void Layout();

    IChatWindowHost& m_Chat;
    IVoiceCallHost& m_Voice;
    int m_nVoiceMode = 0;
    bool m_bOpen = false;
    int m_nX;
    int m_nY;
    bool m_bDragging = false;
    bool m_bSliding = false;
    int m_nLastX = 0;
    int m_nLastY = 0;
    int m_nThumb = 0;
    int m_nLastVolume = 9999;
    float m_fVolumeClock = 0.0f;
    std::array<int, TOGGLE_COUNT> m_nToggle{};
    std::array<bool, TOGGLE_COUNT> m_bToggleHovered{};
    const char* m_pChatInput = nullptr;
    SOCIAL_BUTTON m_InviteButton{{"voiceinv3", "voiceinv1", "voiceinv0", "voiceinv2"}};
    SOCIAL_BUTTON m_OkButton{{"shlaok03", "shlaok01", "shlaok00", "shlaok02"}};
    SOCIAL_BUTTON m_CancelButton{{"shmcan03", "shmcan01", "shmcan00", "shmcan02"}};
    std::unique_ptr<CSocialImages> m_pImages;
};
