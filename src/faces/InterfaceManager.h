#pragma once
// The interface manager as the widget toolkit and the engine reach it: the select screen's images
// and whether the in-game interface is shown. Bound by the interface manager while it exists.

#include "platform/D3DTypes.h"

#include <cstdint>

#include <string_view>

class CGameDataEntry;

class IInterfaceManager
{
public:
    // The image of the select screen's archive; null without it.
    virtual CGameDataEntry* FindSelectImage(std::string_view name) const = 0;
    // Shown and not hidden by the clean-view key.
    virtual bool IsInterfaceShown() const = 0;
    // The per-frame update of the windows of the game state (the tutorial calls it in the lessons
    // that use the windows, since the application does not while the tutorial runs).
    virtual void TickWindows() = 0;
    // The screen fade: mode 1 fades in from the colour, 0 fades out to it; its alpha (0 to 1).
    virtual void StartScreenFade(int mode, float seconds, D3DCOLOR colour) = 0;
    virtual float GetScreenFadeAlpha() const = 0;
    // Plays a full-screen image sequence of the archive with a follow-up action at its end (4:
    // the tutorial's end); false when it cannot.
    virtual bool PlayImageSequence(const char* archiveName, uint8_t action) = 0;
    // Sends the tutorial's end and fades the screen in from black over 1 second.
    virtual void SendTutorialEnd() = 0;
    // The announcer setting (0 silences the operator's talk box).
    virtual int GetOperatorOption() = 0;
    // The "speaker" display option: 1 shows players' loudspeaker messages.
    virtual int GetSpeakerOption() = 0;
    // The open nation building empties its strategic-point war results and asks for them again
    // (a strategic point's time ran out); nothing while another building or none is open.
    virtual void UpdateCityNpcWindow() = 0;

protected:
    ~IInterfaceManager() = default;
};

namespace faces
{
// Null while no interface manager exists.
IInterfaceManager* InterfaceManager();
// False, leaving the bound manager in place, while another is bound.
bool Bind(IInterfaceManager& manager);
void Unbind(IInterfaceManager& manager);
} // namespace faces
