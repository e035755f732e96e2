#pragma once
// The whole client in the field with the pointer freed from the steering, as a player gets there:
// a double click starts the front pilot, B asks to stop and the box's OK frees the pointer. Game
// time is frozen from then on, so that the pictures read back hold still.

#include "app/WholeClientFixture.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "interface/MessageBox.h"
#include "net/CommunityRecords.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/hud/GameMain.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/SocialWindows.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

class SocialWholeClient : public WholeClient
{
protected:
    static constexpr int kStopQuestionBox = 83;

    // From the select screen to the field with the pointer free.
    std::vector<Step> FreePointerInTheField()
    {
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Do(
                    [this](CPictureApplication&) {
                        hands.DoubleClick({512, 384});
                    }),
                Until([](CPictureApplication& app) { return FieldSettled(app) && g_pGameMain; }),
                Do(
                    [this](CPictureApplication&)
                    {
                        FreezeGameTime();
                        hands.Press("B");
                    }),
                Until([](CPictureApplication&) { return BoxButton(kStopQuestionBox).x >= 0; }),
                Do([this](CPictureApplication&) { hands.Click(BoxButton(kStopQuestionBox)); }),
                Until([](CPictureApplication&) { return g_pMyGear->Input().IsSteeringSuspended() != 0; }),
                // The field fades in from black: pictures are read once it has.
                Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; }), Frames(2)};
    }

    // Steps that read the next frame back into `picture`.
    std::vector<Step> SnapInto(FRAME_PICTURE& picture)
    {
        return {Do([this](CPictureApplication&) { SnapNextFrame(); }),
                Until([this, &picture](CPictureApplication&)
                      {
                          if (!Snapped()) return false;
                          picture = Snap();
                          return true;
                      })};
    }

    // The share (0 to 1) of the rectangle's pixels within a little of the colour 0xRRGGBB: a
    // window's own background picture, told apart from the world moving behind it.
    static double ColourShare(const FRAME_PICTURE& picture, RECT rect, uint32_t rgb)
    {
        if (picture.Empty() || rect.right <= rect.left || rect.bottom <= rect.top) return 0.0;
        int near = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
            {
                const uint32_t pixel = picture.At(x, y);
                bool close = true;
                for (int shift = 0; shift < 24; shift += 8)
                    close = close && std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= 16;
                near += close ? 1 : 0;
            }
        return double(near) / double((rect.right - rect.left) * (rect.bottom - rect.top));
    }

    // The community window and its guild page; positions on the page from the window's corner.
    static CCommunityWindow* Community() { return CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr; }
    static CGuildWindow& Guild() { return Community()->m_GuildWindow; }
    static POINT Corner() { return Community()->GetPosition(); }
    static POINT At(int dx, int dy) { return {Corner().x + dx, Corner().y + dy}; }

    // The IM server tells the pilot his guild: he commands it, Birch is a plain member, the notice
    // reads "Old". The record names the commander by `commanderNumber` (nobody by default).
    void SendGuild(uint32_t commanderNumber = 0)
    {
        GUILD_INFO_RECORD info{};
        std::strcpy(info.GuildName, "Hawks");
        info.GuildUniqueNumber = kGuildNumber;
        info.CommanderNumber = commanderNumber;
        info.MaxMemberCount = 40;
        info.MemberCount = 2;
        std::strcpy(info.Notice, "Old");
        orv::ByteWriter message;
        message.write(T_IC_GUILD_GET_GUILD_INFO_OK).writeBytes(&info, sizeof(info));
        using MEMBER = std::tuple<const char*, uint32_t, uint8_t>;
        for (const auto& [name, number, rank] : {MEMBER{g_pMyGear->Pilot().Record().CharacterName,
                                                       g_pMyGear->Pilot().CharacterUniqueNumber(), 1},
                                                MEMBER{"Birch", kBirchNumber, 0}})
        {
            GUILD_MEMBER_RECORD member{};
            std::strncpy(member.CharacterName, name, sizeof(member.CharacterName) - 1);
            member.CharacterUniqueNumber = number;
            member.GuildRank = rank;
            member.State = 1;
            member.VoiceCode = GUILD_VOICE_NONE;
            message.writeBytes(&member, sizeof(member));
        }
        server->SendPacket(ServerChannel::IM, message.bytes());
    }
    static constexpr uint32_t kGuildNumber = 0x55;
    static constexpr uint32_t kBirchNumber = 1002;

    static std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
};
