/*
 * Turns a character-information answer into a small movable card. SetUserInfo decodes the
 * fixed-layout body into finished strings and shows the card, so Render has only to place and draw
 * them. m_nX and m_nY are the state shared by showing, dragging and drawing, and the close button
 * holds its own coordinates, which must be set again whenever those two change. InitDeviceObjects
 * has to run before the card draws or takes a message, because both need m_pImages.
 */
#include "windows/social/CommunityUserInfoWindow.h"

#include "core/DateTime.h"
#include "core/GbkText.h"
#include "data/GameValueNames.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/WorldRankManager.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/GuildMarkImages.h"
#include "ui/ImageCache.h"
#include "ui/UIImage.h"
#include "ui/UIWindow.h"
#include "ui/UiPosition.h"
#include "windows/social/ChatWindowHost.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr DWORD kCommunityUserInfoTextColour = 0xDEDEDE;
constexpr size_t kUserInfoMapNameOffset = 6;
constexpr size_t kUserInfoMapNameWidth = 40;

std::string UserInfoMapName(uint16_t map)
{
    // Map 0, an absent cache and a map without a record all end in an empty name, so the card
    // leaves that line blank.
    const MAP_INFO* info = map != 0 && g_pInfoCache ? g_pInfoCache->GetMapInfo(map) : nullptr;
    if (!info) return {};
    orv::ByteReader record(info, sizeof(MAP_INFO));
    record.skip(kUserInfoMapNameOffset);
    return record.readFixedString(kUserInfoMapNameWidth);
}

bool UserInfoRankingAvailable()
{
    const CWorldRankManager* ranks = GetAppWorldRankManager();
    return ranks && ranks->IsAvailable();
}
} // namespace

CCommunityUserInfoWindow::CCommunityUserInfoWindow(IChatWindowHost* host)
    : m_pHost(host ? host : &GetClientChatWindowHost())
{
    CDateTime::InitTimeZone();
}

CCommunityUserInfoWindow::~CCommunityUserInfoWindow()
{
    DeleteDeviceObjects();
}

void CCommunityUserInfoWindow::PlaceAtHome()
{
    // The card sits against the right edge at about mid-height: a 1024x768 back buffer gives x =
    // 1024 - 274 = 750 and y = 384 - 89 = 295, where 89 is half of HEIGHT rounded down.
    m_nX = static_cast<int>(GetAppBackBufferWidth()) - WIDTH;
    m_nY = static_cast<int>(GetAppBackBufferHeight()) / 2 - 89;
    m_CloseButton.x = m_nX + 257;
    m_CloseButton.y = m_nY + 5;
}

void CCommunityUserInfoWindow::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    PlaceAtHome();
    // Both image sets are created once, so a repeated call keeps the existing ones and merely
    // moves the card home.
    if (!m_pImages) m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    if (!m_pPortraits)
    {
        m_pPortraits = std::make_unique<CUIImageCache>();
        m_pPortraits->LoadImages("face.tex");
    }
}

void CCommunityUserInfoWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    if (m_pPortraits) m_pPortraits->RestoreDeviceObjects();
    m_Fonts.Restore();
    // Works from the present position rather than the home one, so a dragged card stays where it
    // is across a device restore.
    m_CloseButton.x = m_nX + 257;
    m_CloseButton.y = m_nY + 5;
}

void CCommunityUserInfoWindow::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    if (m_pPortraits) m_pPortraits->InvalidateDeviceObjects();
    m_Fonts.Invalidate();
}

void CCommunityUserInfoWindow::DeleteDeviceObjects()
{
    if (m_pPortraits) m_pPortraits->DeleteDeviceObjects();
    m_pPortraits.reset();
    m_Fonts.Delete();
    m_pImages.reset();
}

void CCommunityUserInfoWindow::SetUserInfo(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const uint8_t portrait = reader.read<uint8_t>();
    std::string name = reader.readFixedString(20);
    // The skipped bytes here and below hold the later fields at their offsets: 1 + 20 + 1 puts the
    // unit kind at 22, and the number ends at byte 68.
    reader.skip(1);
    const uint16_t unitKind = reader.read<uint16_t>();
    const uint32_t guild = reader.read<uint32_t>();
    const std::string guildName = reader.readFixedString(30);
    const uint8_t level = reader.read<uint8_t>();
    reader.skip(1);
    const uint16_t map = reader.read<uint16_t>();
    reader.skip(2);
    const int32_t number = reader.read<int32_t>();
    const CDateTime date = reader.read<CDateTime>();
    const std::string ranking = reader.readFixedString(20);
    // Nothing is stored before this test, so a short body leaves the card's former contents and
    // visibility untouched.
    if (!reader.ok()) return;
    // Copies BODY_SIZE bytes whatever the span's length, so it relies on the reads above having
    // covered that many: 68 up to the number, 20 of ranking text and the date between them.
    // Changing the layout means changing BODY_SIZE with it.
    std::memcpy(m_Body, body.data(), BODY_SIZE);
    m_byPortrait = portrait;
    const int arena = Host().ArenaState();
    // On the arena server names carry a server suffix.
    if (arena == 4 || arena == 5) name.resize(GbkLengthBeforeServerSuffix(name));
    m_strName = name;
    const char* gear = GetGearTypeName(unitKind);
    // The lookup may return null, which must not reach std::string; the rank name below is guarded
    // the same way.
    m_strGearName = gear ? gear : "";
    m_dwGuildNumber = guild;
    m_strGuildName = guildName;
    m_strRanking = ranking;
    const char* rank = GetMilitaryRankName(level);
    m_strRankName = rank ? rank : "";
    m_strMapName = UserInfoMapName(map);
    m_strNumber = std::to_string(number);
    m_strDate.clear();
    // Year 0 marks an absent date: the text stays empty and Render skips the line.
    if (date.Year != 0)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d", date.Year, date.Month, date.Day, date.Hour, date.Minute);
        m_strDate = text;
    }
    Show(1);
}

void CCommunityUserInfoWindow::Show(int flag)
{
    m_bShown = flag != 0;
    m_bDragging = false;
    // Each showing returns the card to its home place, so new information arriving on an open,
    // dragged card also moves it back and ends the drag.
    if (m_bShown) PlaceAtHome();
}

CCommunityUserInfoWindow::PLACES CCommunityUserInfoWindow::Places(bool ranking, bool mark) const
{
    const int x = m_nX, y = m_nY;
    // The ranking line takes the row at 67 and pushes the rows below down by 21. Without it guild,
    // rank, number, map and date stand at 65, 86, 107, 128 and 149; with it they stand at 86, 107,
    // 128, 149 and 170. The number also changes column then, from 166 to 96.
    const int shift = ranking ? 21 : 0;
    PLACES places;
    places.mark = {x + 166, y + 67 + shift};
    places.guildName = {x + (mark ? 196 : 166), y + 65 + shift};
    places.rank = {x + 166, y + 86 + shift};
    places.number = ranking ? POINT{x + 96, y + 128} : POINT{x + 166, y + 107};
    places.map = {x + 96, y + 128 + shift};
    places.date = {x + 96, y + 149 + shift};
    return places;
}

void CCommunityUserInfoWindow::Render()
{
    if (!m_bShown || !m_pImages) return;
    const int x = m_nX, y = m_nY;
    m_pImages->Draw("c_ubk", static_cast<float>(x), static_cast<float>(y));
    m_CloseButton.Draw(*m_pImages);
    m_Fonts.Draw(0, x + 166, y + 23, kCommunityUserInfoTextColour, m_strName.c_str());
    m_Fonts.Draw(1, x + 166, y + 44, kCommunityUserInfoTextColour, m_strGearName.c_str());
    // Asked anew on each frame, so the layout follows if ranking becomes available or stops while
    // the card is open.
    const bool ranking = UserInfoRankingAvailable();
    if (ranking) m_Fonts.Draw(2, x + 166, y + 67, kCommunityUserInfoTextColour, m_strRanking.c_str());
    // Every stored mark has an image, also one stored without bytes (which draws nothing): the
    // frame shows and the guild name moves aside for it all the same.
    CUIImage* mark = GetGuildMarkImage(m_dwGuildNumber);
    const PLACES places = Places(ranking, mark != nullptr);
    if (mark)
    {
        // The frame starts one pixel up and left of the mark and is drawn first, so the mark lies
        // on top of it.
        m_pImages->Draw("GuilCase", static_cast<float>(places.mark.x - 1), static_cast<float>(places.mark.y - 1));
        DrawImageAt(mark, static_cast<float>(places.mark.x), static_cast<float>(places.mark.y));
    }
    m_Fonts.Draw(3, places.guildName.x, places.guildName.y, kCommunityUserInfoTextColour, m_strGuildName.c_str());
    m_Fonts.Draw(4, places.rank.x, places.rank.y, kCommunityUserInfoTextColour, m_strRankName.c_str());
    m_Fonts.Draw(5, places.number.x, places.number.y, kCommunityUserInfoTextColour, m_strNumber.c_str());
    m_Fonts.Draw(6, places.map.x, places.map.y, kCommunityUserInfoTextColour, m_strMapName.c_str());
    if (!m_strDate.empty()) m_Fonts.Draw(7, places.date.x, places.date.y, kCommunityUserInfoTextColour, m_strDate.c_str());
    if (m_pPortraits)
        if (CUIImage* portrait = m_pPortraits->GetImage(m_byPortrait))
        {
            portrait->Move(static_cast<float>(x + 8), static_cast<float>(y + 23));
            portrait->Render();
        }
}

int CCommunityUserInfoWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (!m_bShown || !m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    const POINT at = msg == WM_MOUSEMOVE ? UiCursorPoint() : UiPointOf(lParam);
    const int px = at.x, py = at.y;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // Plain moves update the hover picture but are not consumed, so other windows can react to
        // the same move.
        if (!m_bDragging)
        {
            m_CloseButton.Hover(*m_pImages, px, py);
            return UI_MESSAGE_NOT_CONSUMED;
        }
        m_nX = px - m_nDragX;
        m_nY = py - m_nDragY;
        m_CloseButton.x = m_nX + 257;
        m_CloseButton.y = m_nY + 5;
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONDOWN:
        if (m_CloseButton.Press(*m_pImages, px, py)) return UI_MESSAGE_CONSUMED;
        // The top strip is the drag handle. The offset from the corner is kept so that the card
        // does not jump: grabbed at x = 760 with the card at 750, it stores 10, and a move to 500
        // puts the card at 490.
        if (px >= m_nX && px <= m_nX + WIDTH && py >= m_nY && py <= m_nY + 20)
        {
            m_bDragging = true;
            m_nDragX = px - m_nX;
            m_nDragY = py - m_nY;
            return UI_MESSAGE_CONSUMED;
        }
        return px >= m_nX && px <= m_nX + WIDTH && py >= m_nY && py <= m_nY + HEIGHT ? UI_MESSAGE_CONSUMED
                                                                                    : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        // Ending a drag comes before the button test, so letting go of a dragged card cannot close
        // it.
        if (m_bDragging)
        {
            m_bDragging = false;
            return UI_MESSAGE_CONSUMED;
        }
        if (m_CloseButton.Release(*m_pImages, px, py))
        {
            Show(0);
            Host().PlaySound(55);
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
