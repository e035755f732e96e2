#pragma once
// The text that floats over the pilots in the 3D view, drawn once a frame: the own name tag and
// those of the other pilots near enough, the personal-shop signs, and the speech balloons that
// region chat hangs under the speaker's label holder for five seconds. It also owns the nine
// pictures of the balloon frame that every framed label draws behind its lines.

#include "faces/SocialWindows.h"
#include "ui/UIWindow.h"

#include <cstdint>

class CSocialImages;
class CTextureFont;
class CUITextLabel;
class CUnit;
class IChatWindowHost;

// The colour of another pilot's name tag: staff green, the own side grey, the other side red.
DWORD GetCharacterNameColor(uint16_t influence, uint16_t accountFlags);

class CChatBalloonWindow : public CUIWindow, public IChatBalloonWindow
{
public:
    static constexpr int LINE_SIZE = 1024;
    static constexpr int WRAP_WIDTH = 220;
    // Beyond these distances from the own craft no tag is drawn.
    static constexpr float TAG_REACH = 1500.0f;
    static constexpr float WALKING_TAG_REACH = 1000.0f;

    // A null host is the running client's.
    explicit CChatBalloonWindow(IChatWindowHost* host = nullptr);
    ~CChatBalloonWindow() override;

    // Makes the frame pictures' set and the tag font once, as children that the scene node's
    // forwarding restores, invalidates and deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    void Render() override;
    void DrawFrame(int x, int y, int width, int height) override;
    void AddBalloon(const char* name, const char* text, int length) override;

    // One tag: the gauge at (x, y), the guild badge above it, the name centred on x ten pixels
    // higher and the suffix text after the name.
    void DrawNameTag(int x, int y, CTextureFont* nameFont, const char* name, int gauge, float hpRatio,
                     uint32_t guildNumber, uint32_t characterNumber, const char* suffix, DWORD colour);
    // The own name tag's colour by the own name-colour code and account flags.
    static DWORD GetNameColour(uint8_t code, uint16_t accountFlags);
    // The live balloon under a unit's label holder; null without one.
    static CUITextLabel* FindBalloon(const CUnit& unit);

    const char* GetLastBalloonText() const { return m_szLastLine; }
    POINT GetOwnTagPosition() const { return {m_nOwnTagX, m_nOwnTagY}; }

private:
    void RenderOwnPilot();
    void RenderOtherPilots();
    // The unit of the speaker: the own pilot, then the flying pilots, then the walking ones.
    CUnit* FindSpeaker(const char* name) const;

    IChatWindowHost* m_pHost;
    CSocialImages* m_pFrameImages = nullptr; // "c_bal0" .. "c_bal8"
    CTextureFont* m_pTagFont = nullptr;
    int m_nOwnTagX = 0;
    int m_nOwnTagY = 0;
    // The own tag's point while the camera orbits the craft; 0, 0 until worked out.
    int m_nFixedTagX = 0;
    int m_nFixedTagY = 0;
    char m_szLastLine[LINE_SIZE] = {};
};
