/*
 * Turns spoken lines into balloons over their speakers and draws each frame's name tags, shop
 * signs and balloons. AddBalloon filters and logs a line, then hangs a label under the speaker's
 * m_pLabelNode; the two render passes fetch it from there through FindBalloon. The timed text
 * colour is the only mark that tells a balloon from other labels under that node, so both sides
 * depend on it. While a pilot has a balloon the name tag is left out, and a shop sign pushes the
 * balloon up. Own and other pilots share DrawNameTag but follow different rules for position and
 * visibility.
 */
#include "windows/social/ChatBalloonWindow.h"

#include "core/GbkText.h"
#include "data/GameRules.h"
#include "engine/Camera.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "ui/TextLabel.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/SocialImages.h"
#include "world/CityPilot.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int kBalloonLineKind = 2;
// Names may fill all 20 bytes without a terminator, so reads are bounded by this size and buffers
// hold one byte more.
constexpr size_t kBalloonNameSize = 20;
constexpr uint16_t kBalloonStaffNameFlag = 0x10;
constexpr DWORD kBalloonStaffColour = 0x00FFA8;
constexpr DWORD kBalloonOwnSideColour = 0xDEDEDE;
constexpr DWORD kBalloonOtherSideColour = 0x3232FF;
// A shop sign sits this much higher while no balloon shares the place with it.
constexpr int kBalloonSignLift = 16;
// The own tag follows the craft only past this many pixels, so that it does not shiver.
constexpr int kBalloonTagSteadiness = 2;
constexpr int kBalloonCockpitView = 1;

bool BalloonOnScreen(int x, int y, int depth)
{
    // The depth test drops points that have screen coordinates but do not lie in front of the
    // camera.
    return x >= 0 && y >= 0 && x < static_cast<int>(GetAppBackBufferWidth()) &&
           y < static_cast<int>(GetAppBackBufferHeight()) && depth > 0;
}

// How far a sign reaches up from its anchor: its wrapped lines with their gaps.
int BalloonSignHeight(const CUITextLabel& sign)
{
    // Three lines of height 12 give 3 * 14 = 42 pixels.
    return static_cast<int>(sign.GetLines().size()) * (sign.GetLineHeight() + 2);
}

const char* BalloonNameOf(const COtherGear& gear, char (&out)[kBalloonNameSize + 1])
{
    CopyGbkText(out, sizeof(out),
                std::string_view(gear.m_Record.CharacterName, strnlen(gear.m_Record.CharacterName, kBalloonNameSize)));
    // The result is the caller's own buffer, which lets the call stand directly in an argument
    // list.
    return out;
}

// The member of the own formation whose craft this is gets the health gauge on its tag.
bool BalloonLinkedToOwnFormation(const COtherGear& gear)
{
    if (!g_pMyGear || !g_pMyGear->GetFormation()) return false;
    for (const FORMATION_MEMBER& member : g_pMyGear->GetFormation()->GetMembers())
        if (member.pGear == &gear) return true;
    return false;
}

float BalloonHealthRatio(const COtherGear& gear)
{
    // A record without a maximum shows an empty gauge rather than divide by it.
    if (gear.m_Record.HP == 0) return 0.0f;
    // The cast keeps the fraction: 50 of 200 gives 0.25. The clamp holds health above the maximum
    // at a full gauge.
    return std::clamp(gear.m_Record.CurrentHP / static_cast<float>(gear.m_Record.HP), 0.0f, 1.0f);
}
} // namespace

DWORD GetCharacterNameColor(uint16_t influence, uint16_t accountFlags)
{
    // The staff flag is tested first and so overrides either side's colour.
    if (accountFlags & kBalloonStaffNameFlag) return kBalloonStaffColour;
    const uint8_t own = g_pMyGear ? g_pMyGear->Pilot().InfluenceType() : 0;
    return IsInfluenceMatch(own, influence, 1) ? kBalloonOwnSideColour : kBalloonOtherSideColour;
}

// m_pHost is therefore never null, and AddBalloon uses it unchecked. The window does not delete
// it.
CChatBalloonWindow::CChatBalloonWindow(IChatWindowHost* host) : m_pHost(host ? host : &GetClientChatWindowHost()) {}

// The frame pictures and the tag font go with the window as its children.
CChatBalloonWindow::~CChatBalloonWindow() = default;

HRESULT CChatBalloonWindow::InitDeviceObjects()
{
    if (!m_pFrameImages) m_pFrameImages = AddNewChild<CSocialImages>(*this);
    if (!m_pTagFont) m_pTagFont = AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, 0, 1, 512, 32, 0, 0);
    // The base call comes last so that the children made above are already in place when it runs.
    return CUIWindow::InitDeviceObjects();
}

DWORD CChatBalloonWindow::GetNameColour(uint8_t code, uint16_t accountFlags)
{
    if (accountFlags & kBalloonStaffNameFlag) return kBalloonStaffColour;
    // Code 1 yields the same colour that GetCharacterNameColor gives the other side; codes other
    // than 1 and 2 fall back to the own side's colour.
    switch (code)
    {
    case 1:
        return 0x3232FF;
    case 2:
        return 0xFF3232;
    default:
        return kBalloonOwnSideColour;
    }
}

CUITextLabel* CChatBalloonWindow::FindBalloon(const CUnit& unit)
{
    // A unit without a label node has no children to search and yields null.
    for (CSceneNode* node = unit.m_pLabelNode ? unit.m_pLabelNode->m_pChild : nullptr; node; node = node->m_pNext)
        if (auto* label = dynamic_cast<CUITextLabel*>(node);
            label && label->m_bAlive && label->GetColour() == TEXT_LABEL_TIMED_COLOUR)
            return label;
    return nullptr;
}

CUnit* CChatBalloonWindow::FindSpeaker(const char* name) const
{
    CUnit* found = nullptr;
    // The own pilot is only the first candidate: the scene is still searched, and a match there
    // replaces it.
    if (g_pMyGear &&
        std::strncmp(g_pMyGear->Pilot().Record().CharacterName, name, sizeof(g_pMyGear->Pilot().Record().CharacterName)) == 0)
        found = g_pMyGear;
    if (!g_pScene) return found;
    // The flying pilots, then the walking ones: a later match replaces an earlier one.
    for (int onFoot = 0; onFoot < 2; ++onFoot)
        for (const auto& [index, gear] : g_pScene->m_OtherGears)
            if (gear && (gear->m_bOnFoot != 0) == (onFoot != 0) &&
                std::strncmp(gear->m_Record.CharacterName, name, kBalloonNameSize) == 0)
                found = gear;
    return found;
}

void CChatBalloonWindow::AddBalloon(const char* name, const char* text, int length)
{
    if (!name || !text || length < 0) return;
    char speaker[kBalloonNameSize + 1];
    CopyGbkText(speaker, sizeof(speaker), std::string_view(name, strnlen(name, kBalloonNameSize)));
    char said[LINE_SIZE];
    // The text ends at its first zero byte or after length bytes, whichever comes first, so it
    // need not be terminated.
    CopyGbkText(said, sizeof(said), std::string_view(text, strnlen(text, static_cast<size_t>(length))));
    // Filtering before the line is put together keeps the speaker's name out of the filter.
    AppFilterChatText(said);
    // The line is cut on a whole character when the text would pass its buffer.
    const std::string line = "[" + GetAppDisplayName(speaker) + "]:" + said;
    CopyGbkText(m_szLastLine, sizeof(m_szLastLine), line);
    // The chat line is added before the speaker is looked up, so words from a pilot who is not in
    // the scene still appear there.
    m_pHost->AddSystemLine(m_szLastLine, TEXT_LABEL_TIMED_COLOUR, kBalloonLineKind);

    // The search takes the name as received, not the display name, because the records are
    // compared with the former.
    CUnit* unit = FindSpeaker(speaker);
    if (!unit || !unit->m_pLabelNode) return;
    CSceneNode* holder = unit->m_pLabelNode;
    // The speaker's earlier balloon gives way; its name label stays, the target markers draw it.
    for (CSceneNode* node = holder->m_pChild; node; node = node->m_pNext)
        if (auto* label = dynamic_cast<CUITextLabel*>(node); label && label->GetColour() == TEXT_LABEL_TIMED_COLOUR)
        {
            // The old label is marked dead but stays linked, so the loop can still step on from
            // it; FindBalloon passes over labels that are not alive.
            label->InvalidateDeviceObjects();
            label->DeleteDeviceObjects();
            label->m_bAlive = 0;
        }
    // The colour given here is what FindBalloon and the next AddBalloon look for; with another one
    // the balloon would be neither drawn nor replaced.
    auto* balloon = new CUITextLabel(*holder, m_szLastLine, TEXT_LABEL_TIMED_COLOUR, 9, 1024, 32, WRAP_WIDTH, 1, 0);
    // The label is made ready for drawing before it joins the holder, where the next Render can
    // find it.
    balloon->InitDeviceObjects();
    balloon->RestoreDeviceObjects();
    holder->AddChild(balloon);
}

void CChatBalloonWindow::DrawFrame(int x, int y, int width, int height)
{
    if (!m_pFrameImages) return;
    struct FRAME_PIECE
    {
        int dx, dy;
        bool stretchX, stretchY;
    };
    // Three rows of three pieces, in the order of the picture numbers. For a 100 by 40 frame the
    // centre starts at (8, 6) and covers 92 by 28, up to the right column at x + 100 and the
    // bottom row at y + 34.
    const FRAME_PIECE pieces[9] = {{0, 0, false, false},          {8, 0, true, false},     {width, 0, false, false},
                                   {0, 6, false, true},           {8, 6, true, true},      {width, 6, false, true},
                                   {0, height - 6, false, false}, {8, height - 6, true, false},
                                   {width, height - 6, false, false}};
    char name[24];
    for (int i = 0; i < 9; ++i)
    {
        std::snprintf(name, sizeof(name), "c_bal%d", i);
        CUIImage* image = m_pFrameImages->Get(name);
        if (!image) continue;
        // The edges and the centre stretch to cover the inside, whatever size their pictures are.
        const float sx = pieces[i].stretchX && image->GetImgWidth() > 0
                             ? static_cast<float>(std::max(width - 8, 0)) / static_cast<float>(image->GetImgWidth())
                             : 1.0f;
        // A picture 8 pixels high in a frame 40 high is scaled by 28 / 8 = 3.5. Below a height of
        // 12 the scale stays at 0 instead of turning negative, and a picture without height keeps
        // 1.
        const float sy = pieces[i].stretchY && image->GetImgHeight() > 0
                             ? static_cast<float>(std::max(height - 12, 0)) / static_cast<float>(image->GetImgHeight())
                             : 1.0f;
        m_pFrameImages->Draw(name, static_cast<float>(x + pieces[i].dx), static_cast<float>(y + pieces[i].dy), sx, sy);
        // The pictures are shared between frames of different sizes, so no stretch may stay behind
        // on them.
        image->SetScale(1.0f, 1.0f);
    }
}

void CChatBalloonWindow::DrawNameTag(int x, int y, CTextureFont* nameFont, const char* name, int gauge, float hpRatio,
                                     uint32_t guildNumber, uint32_t characterNumber, const char* suffix, DWORD colour)
{
    if (gauge)
        if (ITargetHud* targets = faces::Window<&IHudWindows::TargetHud>()) targets->DrawNameGauge(x, y, hpRatio);
    if (guildNumber != 0)
        if (IGuildWindow* guild = faces::Window<&ISocialWindows::GuildWindow>())
            guild->DrawGuildBadge(x, y - 10, guildNumber, characterNumber);
    // Without a font or a name, the gauge and the badge above have already been drawn.
    if (!nameFont || !name) return;
    SIZE size{};
    const int width = static_cast<int>(nameFont->GetTextExtent(&size, name)->cx);
    // A name 60 pixels wide at x = 400 starts at 370, and its suffix follows at 432, two pixels
    // after the name's end.
    nameFont->DrawText(static_cast<float>(x - width / 2), static_cast<float>(y - 10), colour, name);
    IHudWindows* main = faces::Hud();
    if (!suffix || !*suffix || !main) return;
    char filtered[64];
    // The suffix is cut to 63 bytes, which with the three-character prefix fits the 80-byte buffer
    // below.
    CopyGbkText(filtered, sizeof(filtered), suffix);
    AppFilterChatText(filtered);
    char shown[80];
    std::snprintf(shown, sizeof(shown), "\\w:%s", filtered);
    main->DrawSmallText(x - width / 2 + width + 2, y - 10, shown);
}

void CChatBalloonWindow::Render()
{
    RenderOwnPilot();
    RenderOtherPilots();
}

void CChatBalloonWindow::RenderOwnPilot()
{
    CMyGear* own = g_pMyGear;
    if (!own || own->Input().IsHidden()) return;
    // A running tutorial suppresses the own balloon and sign as well as the tag.
    if (ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>(); tutorial && tutorial->IsRunning()) return;
    const int x = own->m_nScreenX, y = own->m_nScreenY;
    // These conditions hide the name tag alone; a balloon or a shop sign is still drawn.
    const bool tagShown = !(g_pCamera && g_pCamera->m_nViewMode == kBalloonCockpitView) &&
                          own->GetUnitState() != UNIT_STATE_DYING && GetAppGameState() != GAME_STATE_SHOP;
    char name[kBalloonNameSize + 1];
    CopyGbkText(name, sizeof(name),
                std::string_view(own->Pilot().Record().CharacterName, strnlen(own->Pilot().Record().CharacterName, kBalloonNameSize)));
    const std::string shown = GetAppDisplayName(name);
    // While the camera orbits the craft outside the city the craft stands at the screen's middle:
    // the tag keeps a point there, worked out once in flight from the name's length.
    const bool fixed = g_pCamera && g_pCamera->m_bMouseLook && !IsAppCityMode();
    if (fixed && m_nFixedTagX == 0 && m_nFixedTagY == 0 && own->Landing().GetSteeringMode() == 1)
    {
        const int W = static_cast<int>(GetAppBackBufferWidth()), H = static_cast<int>(GetAppBackBufferHeight());
        // On a 1024 by 768 screen a 10-byte name gives X = 512 - 10 = 502 and Y = 384 - 2 = 382.
        // Multiplying before dividing matters: at width 1920 the shift is 19200 / 1024 = 18, not
        // 10.
        m_nFixedTagX = W / 2 - static_cast<int>(shown.size()) * W / 1024;
        m_nFixedTagY = H / 2 - 2 * W / 1024;
    }
    // The stored point is used only while the camera is in that mode; otherwise it waits unchanged
    // for the next time.
    const bool fixedReady = fixed && (m_nFixedTagX != 0 || m_nFixedTagY != 0);
    const auto drawTag = [&](int tagX, int tagY)
    {
        const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
        // Outside the city the tag is raised 30 pixels, and DrawNameTag adds 10 more for the name,
        // so a tag point at 382 puts the name at 342.
        DrawNameTag(tagX, IsAppCityMode() ? tagY : tagY - 30, m_pTagFont, shown.c_str(), 0, 0.0f,
                    own->Pilot().GuildUniqueNumber(), own->Pilot().CharacterUniqueNumber(),
                    chat ? chat->GetOwnComment().c_str() : nullptr,
                    GetNameColour(own->GetNameColourCode(), own->Pilot().Race()));
    };
    if (!BalloonOnScreen(x, y, own->m_nScreenZ))
    {
        // Off the screen only the fixed tag still shows.
        if (tagShown && fixedReady) drawTag(m_nFixedTagX, m_nFixedTagY);
        return;
    }
    CUITextLabel* sign = g_pCityPilot ? g_pCityPilot->m_pShopSign : nullptr;
    CUITextLabel* balloon = FindBalloon(*own);
    // A sign alone is raised by 16 pixels. With a balloon the sign stays at the pilot's point and
    // the balloon moves up by the sign's height, so at most one of the two values is non-zero.
    int lift = 0, extra = 0;
    if (sign && balloon)
        extra = BalloonSignHeight(*sign);
    else if (sign)
        lift = kBalloonSignLift;
    if (balloon)
        balloon->Render(x, y - lift - extra);
    else if (tagShown)
    {
        // Each axis moves by itself: from 100, a new x of 102 leaves the tag where it is, while
        // 103 moves it to 103. The position is kept up to date even while the fixed point is the
        // one drawn.
        if (std::abs(x - m_nOwnTagX) > kBalloonTagSteadiness) m_nOwnTagX = x;
        if (std::abs(y - m_nOwnTagY) > kBalloonTagSteadiness) m_nOwnTagY = y;
        if (fixedReady)
            drawTag(m_nFixedTagX, m_nFixedTagY);
        else
            drawTag(m_nOwnTagX, m_nOwnTagY);
    }
    // The own sign is one line drawn from its left edge: centre it over the pilot.
    if (sign) sign->Render(x - sign->GetWidestWidth() / 2, y - lift);
}

void CChatBalloonWindow::RenderOtherPilots()
{
    CMyGear* own = g_pMyGear;
    if (!own || !g_pScene) return;
    const CUnit* targets[2] = {own->Targeting().GetPrimaryTarget().Get(),
                               own->Targeting().GetHoveredUnit().Get()};
    for (const auto& [index, gear] : g_pScene->m_OtherGears)
    {
        if (!gear) continue;
        const uint16_t clientIndex = gear->m_Record.ClientIndex;
        // Indexes 0 and 0xFFFF and those from the first monster index upwards get no overlay.
        if (clientIndex == 0 || clientIndex == 0xFFFF || clientIndex >= SCENE_FIRST_MONSTER_INDEX) continue;
        const bool walking = gear->m_bOnFoot != 0;
        const D3DXVECTOR3 between = gear->m_vPos - own->GetPosition();
        // The reach governs balloons and signs too, and a pilot at exactly that distance is
        // already left out.
        if (D3DXVec3Length(&between) >= (walking ? WALKING_TAG_REACH : TAG_REACH)) continue;
        // The targets carry their names with their markers.
        if (gear == targets[0] || gear == targets[1]) continue;
        // A non-zero display flag passes at once. With 0, the pilot must match the own influence
        // and have no state flags set.
        if (gear->m_byDisplayFlag == 0 &&
            !(IsInfluenceMatch(own->Pilot().InfluenceType(), gear->m_Record.InfluenceType, 1) &&
              gear->m_nStateFlags == 0))
            continue;
        const int x = gear->m_nScreenX, y = gear->m_nScreenY;
        if (!BalloonOnScreen(x, y, gear->m_nScreenZ)) continue;
        // The cast also turns a missing sign into null, so one test covers both cases.
        auto* sign = dynamic_cast<CUITextLabel*>(gear->m_pBazaarSign);
        CUITextLabel* balloon = FindBalloon(*gear);
        int lift = 0, extra = 0;
        if (sign && balloon)
            extra = BalloonSignHeight(*sign);
        else if (sign)
            lift = kBalloonSignLift;
        if (balloon)
            balloon->Render(x, y - extra);
        else
        {
            const bool member = BalloonLinkedToOwnFormation(*gear);
            // Formation members keep their tag even when out of sight; others need IsInSight.
            // Balloons and signs do not depend on either.
            if (member || gear->IsInSight())
            {
                char name[kBalloonNameSize + 1];
                char comment[sizeof(gear->m_Record.Comment) + 1];
                CopyGbkText(comment, sizeof(comment),
                            std::string_view(gear->m_Record.Comment,
                                             strnlen(gear->m_Record.Comment, sizeof(gear->m_Record.Comment))));
                // Together with the 10 pixels DrawNameTag adds, the name stands 15 pixels above a
                // walking pilot's point and 25 above a flying one's.
                DrawNameTag(x, walking ? y - 5 : y - 15, m_pTagFont, BalloonNameOf(*gear, name),
                            member ? 1 : 0, member ? BalloonHealthRatio(*gear) : 0.0f,
                            gear->m_Record.GuildUniqueNumber, gear->m_Record.CharacterUniqueNumber, comment,
                            GetCharacterNameColor(gear->m_Record.InfluenceType, gear->m_Record.Race));
            }
        }
        // Unlike the own sign, this one is handed the pilot's x without a centring shift.
        if (sign) sign->Render(x, y - lift);
    }
}
