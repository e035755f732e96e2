/*
 * Fills, measures and draws the popup that describes an item, given either as an instance or as a
 * bare definition. SetItemInfo and SetItemDefInfo store the pointers, load the big picture and
 * call BuildLines; Render then rewrites the timed lines, keeps the popup on the screen and draws
 * frame, picture and text. Writing, measuring and drawing share fixed arrays of lines, where a
 * line's index also picks its font and its height in the box. m_nTextY is the top of the text
 * area, not of the box, which starts 70 pixels higher when there is a picture. Nothing is drawn
 * until RestoreDeviceObjects has run.
 */
#include "windows/items/ItemInfoWindow.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "data/GameData.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "platform/DebugOut.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/items/ItemInfoFields.h"
#include "windows/items/ItemWindowHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr DWORD kItemInfoTextColour = 0xDEDEDE;
constexpr int kItemInfoLineStep = 14;
// Height of the box beyond its lines: 10 lines without a picture give 14 * 10 + 48 = 188.
constexpr int kItemInfoBoxExtra = 48;
// Added to the widest line. Render starts the text 5 pixels in, which leaves 7 on the right.
constexpr int kItemInfoMargin = 12;
// The big picture sits in a head this high above the text area.
constexpr int kItemInfoIconHead = 70;
// The wrap width is that of the description's first piece of at most this many bytes.
constexpr int kItemInfoWrapBytes = 40;

std::unique_ptr<CTextureFont> MakeItemInfoFont(int height, DWORD style, int outline)
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), height, style, outline, 512, 32, 0, 0);
    font->InitDeviceObjects(g_pD3DDevice);
    return font;
}

const CHARACTER_INFO& ItemInfoOwnCharacter()
{
    // Static because a reference to it is returned. With no own character everything counts as
    // zero, so CanUseItem refuses a record that asks for a positive stat or level.
    static const CHARACTER_INFO kNobody{};
    const CHARACTER_INFO* own = itemwin::OwnCharacter();
    return own ? *own : kNobody;
}
} // namespace

CItemInfoWindow::CItemInfoWindow(CSceneNode* parent) : IItemInfoWindow(parent)
{
}

CItemInfoWindow::~CItemInfoWindow() = default;

// Device objects

HRESULT CItemInfoWindow::InitDeviceObjects()
{
    for (auto& font : m_pLineFonts) font = MakeItemInfoFont(9, 4, 0);
    for (auto& font : m_pDescFonts) font = MakeItemInfoFont(9, 4, 0);
    m_pTitleFont = MakeItemInfoFont(9, 5, 1);
    if (!m_pFooterFont) m_pFooterFont = MakeItemInfoFont(9, 5, 1);
    m_pEnchantFont = MakeItemInfoFont(8, 5, 0);
    char name[32];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // Names run from w_whi00 to w_whi22, row first, so w_whi12 lands at index 5. DrawFrame
            // relies on the same order. A missing piece is only logged, and drawing skips it.
            std::snprintf(name, sizeof(name), "w_whi%d%d", row, column);
            auto& piece = m_pFrame[static_cast<size_t>(row * 3 + column)];
            piece = MakeImage(m_pImageArchive ? m_pImageArchive->Find(name) : nullptr);
            if (!piece) DbgOut("item information: the frame piece %s is missing", name);
        }
    return S_OK;
}

HRESULT CItemInfoWindow::RestoreDeviceObjects()
{
    for (auto& font : m_pLineFonts)
        if (font) font->RestoreDeviceObjects();
    for (auto& font : m_pDescFonts)
        if (font) font->RestoreDeviceObjects();
    // Raw pointers, because an initializer list would have to copy the unique_ptrs.
    for (CTextureFont* font : {m_pTitleFont.get(), m_pFooterFont.get(), m_pEnchantFont.get()})
        if (font) font->RestoreDeviceObjects();
    for (auto& piece : m_pFrame)
        if (piece) piece->RestoreDeviceObjects();
    if (m_pBigIcon) m_pBigIcon->RestoreDeviceObjects();
    // Render draws nothing while this flag is 0, which keeps it off fonts and images whose device
    // objects are invalidated.
    m_bRestored = 1;
    return S_OK;
}

HRESULT CItemInfoWindow::InvalidateDeviceObjects()
{
    for (auto& font : m_pLineFonts)
        if (font) font->InvalidateDeviceObjects();
    for (auto& font : m_pDescFonts)
        if (font) font->InvalidateDeviceObjects();
    for (CTextureFont* font : {m_pTitleFont.get(), m_pFooterFont.get(), m_pEnchantFont.get()})
        if (font) font->InvalidateDeviceObjects();
    for (auto& piece : m_pFrame)
        if (piece) piece->InvalidateDeviceObjects();
    if (m_pBigIcon) m_pBigIcon->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CItemInfoWindow::DeleteDeviceObjects()
{
    // Device objects go before the font itself. The pointer ends up null, so a repeated call does
    // nothing.
    const auto drop = [](std::unique_ptr<CTextureFont>& font) {
        if (!font) return;
        font->DeleteDeviceObjects();
        font.reset();
    };
    for (auto& font : m_pLineFonts) drop(font);
    for (auto& font : m_pDescFonts) drop(font);
    drop(m_pTitleFont);
    drop(m_pFooterFont);
    drop(m_pEnchantFont);
    FreeBigIcon();
    for (auto& piece : m_pFrame)
    {
        if (piece) piece->DeleteDeviceObjects();
        piece.reset();
    }
    return S_OK;
}

// Setting what it shows

void CItemInfoWindow::Reset()
{
    // The definition and the registered timed lines are cleared together, so the next Render has
    // nothing to rewrite. The picture is not released here; both setters have called FreeBigIcon
    // before they get to this.
    m_bVisible = 0;
    std::memset(m_szLines, 0, sizeof(m_szLines));
    std::memset(m_szDescLines, 0, sizeof(m_szDescLines));
    m_szPlainTitle[0] = '\0';
    m_nLineCount = 0;
    m_nDescCount = 0;
    m_nTextWidth = 0;
    m_pPrefix = nullptr;
    m_pSuffix = nullptr;
    m_pEnchant = nullptr;
    m_pDefinition = nullptr;
    m_pItem = nullptr;
    m_Refresh.clear();
}

void CItemInfoWindow::SetItemInfo(CItem* item, int x, int y)
{
    // Here y is the top of the text area, whereas SetPosition takes the top of the whole box.
    m_nX = x;
    m_nTextY = y;
    FreeBigIcon();
    const ITEM_INFO* definition = item ? item->GetItemTemplate() : nullptr;
    if (!definition)
    {
        // An item whose definition is not known yet shows nothing.
        Reset();
        return;
    }
    // An item with a shape number shows that item's picture, and its own when the shape has no
    // definition.
    const ITEM_INFO* shape = item->ShapeItemNum ? itemwin::ItemInfo(item->ShapeItemNum) : nullptr;
    LoadBigIcon(shape ? shape->ImageNum : definition->ImageNum);

    std::memset(m_szLines, 0, sizeof(m_szLines));
    m_pItem = item;
    m_pDefinition = definition;
    m_pPrefix = item->GetPrefixInfo();
    m_pSuffix = item->GetSuffixInfo();
    m_pEnchant = item->GetEnchantBlock();
    m_nDefCount = 0;
    // Requirements are checked against the item's own record where it has one, otherwise against
    // the definition.
    const ITEM_INFO* record = item->GetItemRecord();
    m_bCanUse = CanUseItem(record ? *record : *definition);
    m_bVisible = 1;
    // Old entries name lines that are about to hold other text, so they must go before BuildLines.
    m_Refresh.clear();
    BuildLines(0);
    // Has to follow BuildLines, since it extends the finished title. m_szPlainTitle stays as it
    // was, so Render centres the title without counting the number.
    if (ItemInfoOwnCharacter().Race & RACE_PRIVILEGED)
        WriteLine(0, "%s (%lld)", std::string(m_szLines[0]).c_str(), static_cast<long long>(item->UniqueNumber));
    ClampToScreen();
}

void CItemInfoWindow::SetItemDefInfo(const ITEM_INFO* definition, int x, int y, int mode, int count)
{
    m_nX = x;
    m_nTextY = y;
    FreeBigIcon();
    if (!definition)
    {
        Reset();
        return;
    }
    LoadBigIcon(definition->ImageNum);
    std::memset(m_szLines, 0, sizeof(m_szLines));
    m_nDefCount = count;
    // Without an item, AddTimedLines adds nothing and AddRemainTimeLine subtracts no used time.
    m_pItem = nullptr;
    m_pPrefix = nullptr;
    m_pSuffix = nullptr;
    m_pEnchant = nullptr;
    m_pDefinition = definition;
    m_bCanUse = CanUseItem(*definition);
    m_bVisible = 1;
    m_Refresh.clear();
    // The position is not clamped here; Render does that before it draws.
    BuildLines(mode);
}

int CItemInfoWindow::CanUseItem(const ITEM_INFO& record)
{
    // Each test can only refuse, and a value equal to the requirement passes.
    const CHARACTER_INFO& own = ItemInfoOwnCharacter();
    const int16_t ownStats[6] = {own.TotalGearStat.AttackPart, own.TotalGearStat.DefensePart, own.TotalGearStat.FuelPart,
                                 own.TotalGearStat.SoulPart,   own.TotalGearStat.ShieldPart,  own.TotalGearStat.DodgePart};
    for (int i = 0; i < 6; ++i)
        if (record.ReqStat[i] > ownStats[i]) return 0;
    if (record.Value72 > own.Level) return 0;
    if (iteminfo::FurtherRequirement(record) > own.RequirementValue) return 0;
    if (!IsFlagAllowed(iteminfo::CharacterTypeMask(record), own.Race)) return 0;
    if (record.SkillPoints > own.CurrentSP) return 0;
    if (!IsFlagAllowed(record.ReqUnitKind, own.UnitKind)) return 0;
    // Value72 is the lowest level and Value73 the highest, with 0 for no upper limit: 10 and 20
    // admit levels 10 to 20 and refuse 21.
    return record.Value73 == 0 || record.Value73 >= own.Level ? 1 : 0;
}

// Reading back

const char* CItemInfoWindow::GetLine(int index) const
{
    // An index out of range gives an empty string, so callers need no null test.
    return index >= 0 && index < ITEM_INFO_LINE_COUNT ? m_szLines[index] : "";
}

const char* CItemInfoWindow::GetDescLine(int index) const
{
    return index >= 0 && index < ITEM_INFO_DESC_LINE_COUNT ? m_szDescLines[index] : "";
}

void CItemInfoWindow::GetTextPosition(int& x, int& y) const
{
    x = m_nX;
    // Reports the top of the box and is the inverse of SetPosition: with a picture, a text top of
    // 200 reads as 130, and setting 130 restores 200.
    y = m_pBigIcon ? m_nTextY - kItemInfoIconHead : m_nTextY;
}

void CItemInfoWindow::SetPosition(int x, int y)
{
    m_nX = x;
    m_nTextY = m_pBigIcon ? y + kItemInfoIconHead : y;
}

void CItemInfoWindow::GetSize(int& width, int& height) const
{
    width = m_nBoxWidth;
    height = m_nBoxHeight;
}

void CItemInfoWindow::SetSize(int width, int height)
{
    // Holds only until UpdateSize next computes the box from the text.
    m_nBoxWidth = width;
    m_nBoxHeight = height;
}

// Line writing

void CItemInfoWindow::WriteLineV(int line, bool append, const char* format, va_list args)
{
    // A line past the array is logged and dropped, so callers can go on writing after the last
    // one.
    if (line < 0 || line >= ITEM_INFO_LINE_COUNT)
    {
        DbgOut("item information: no room for another line");
        return;
    }
    // Formatted into a roomy buffer, then kept in whole characters as far as the line holds.
    char text[512];
    // A negative result is a formatting error and leaves the line empty. Output over 511 bytes is
    // cut but still terminated.
    if (std::vsnprintf(text, sizeof(text), format, args) < 0) text[0] = '\0';
    char* target = m_szLines[line];
    if (!append)
    {
        CopyGbkText(target, ITEM_INFO_LINE_SIZE, text);
        return;
    }
    // Only the room left after the present text is offered, so the joined line still fits with its
    // terminator.
    const size_t used = std::strlen(target);
    CopyGbkText(target + used, ITEM_INFO_LINE_SIZE - used, text);
}

void CItemInfoWindow::WriteLine(int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLineV(line, false, format, args);
    va_end(args);
}

void CItemInfoWindow::AppendLine(int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLineV(line, true, format, args);
    va_end(args);
}

// Description, size and placement

int CItemInfoWindow::MeasureWidth(CTextureFont* font, const char* text) const
{
    // Empty lines and absent fonts count as zero width, so UpdateSize can measure them without a
    // test.
    if (!font || !text || !*text) return 0;
    SIZE extent{};
    font->GetTextExtent(&extent, text);
    return extent.cx;
}

void CItemInfoWindow::AddDescLines()
{
    // m_nNextLine may have run past the array. The drawing and measuring loops index by
    // m_nLineCount, so it must stay within it.
    m_nLineCount = std::min(m_nNextLine, ITEM_INFO_LINE_COUNT);
    std::memset(m_szDescLines, 0, sizeof(m_szDescLines));
    m_nDescCount = 0;
    if (!m_pDefinition) return;
    // The record's text may fill its field without a terminator, hence the bounded strnlen and the
    // extra byte.
    char description[sizeof(m_pDefinition->Description) + 1];
    CopyGbkText(description, sizeof(description),
                std::string_view(m_pDefinition->Description, strnlen(m_pDefinition->Description, sizeof(m_pDefinition->Description))));
    if (!description[0]) return;
    std::string text = "说明 : ";
    text += description;
    // Done before wrapping, so that lines are measured with the blanks in place. Replacing single
    // bytes is harmless in GBK, whose second bytes start at 0x40, above '$'.
    if (m_pDefinition->Flags & ITEM_FLAG_DOLLAR_AS_BLANK) std::replace(text.begin(), text.end(), '$', ' ');

    std::vector<std::string> pieces;
    SplitTextByLength(text, kItemInfoWrapBytes + 1, pieces);
    CTextureFont* font = m_pDescFonts[0].get();
    const int width = pieces.empty() ? 0 : MeasureWidth(font, pieces.front().c_str());
    std::vector<std::string> lines;
    const TextWidthFunction measure = [&](std::string_view part) { return MeasureWidth(font, std::string(part).c_str()); };
    // With no measurable width, or when wrapping fails, the pieces cut by byte length serve as the
    // lines.
    if (width < 1 || !WrapColoredText(text, width, lines, measure, 0)) lines = pieces;
    for (const std::string& line : lines)
    {
        // Text beyond the last description line is dropped.
        if (m_nDescCount >= ITEM_INFO_DESC_LINE_COUNT) break;
        CopyGbkText(m_szDescLines[m_nDescCount++], ITEM_INFO_DESC_LINE_SIZE, line);
    }
}

void CItemInfoWindow::UpdateSize()
{
    int widest = 0;
    for (int i = 0; i < m_nLineCount; ++i)
        widest = std::max(widest, MeasureWidth(i == 0 ? m_pTitleFont.get() : m_pLineFonts[static_cast<size_t>(i)].get(),
                                               m_szLines[i]));
    for (int j = 0; j < ITEM_INFO_DESC_LINE_COUNT; ++j)
        widest = std::max(widest, MeasureWidth(m_pDescFonts[static_cast<size_t>(j)].get(), m_szDescLines[j]));
    // Kept without the margin, which ClampToScreen and Render add themselves.
    m_nTextWidth = widest;
    m_nBoxWidth = widest + kItemInfoMargin;
    // Empty lines count too, as they keep their place. Six lines, two description lines and a
    // picture give 14 * 8 + 48 + 70 = 230.
    m_nBoxHeight = kItemInfoLineStep * (m_nLineCount + m_nDescCount) + kItemInfoBoxExtra + (m_pBigIcon ? kItemInfoIconHead : 0);
}

void CItemInfoWindow::ClampToScreen()
{
    const int width = itemwin::ScreenWidth();
    const int height = itemwin::ScreenHeight();
    // On a screen 1024 wide with text 200 wide, any x above 812 is pulled back to 812.
    if (m_nX + m_nTextWidth + kItemInfoMargin > width) m_nX = width - m_nTextWidth - kItemInfoMargin;
    // The picture's head is left out because m_nTextY already lies below it.
    const int textHeight = kItemInfoLineStep * (m_nLineCount + m_nDescCount) + kItemInfoBoxExtra;
    if (m_nTextY + textHeight > height) m_nTextY = height - textHeight;
}

// The big picture

void CItemInfoWindow::FreeBigIcon()
{
    if (m_pBigIcon)
    {
        m_pBigIcon->InvalidateDeviceObjects();
        m_pBigIcon->DeleteDeviceObjects();
        m_pBigIcon.reset();
    }
}

void CItemInfoWindow::LoadBigIcon(uint32_t imageNumber)
{
    // Both setters call FreeBigIcon first, so no picture made from the old entry remains when that
    // entry is dropped.
    m_pBigIconEntry.reset();
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "bigitem.tex");
    CGameData archive;
    archive.SetFile(path.c_str(), 0, nullptr, 0, 0);
    char name[32];
    // Entries are named by the number padded to eight digits: 1234 becomes 00001234.
    std::snprintf(name, sizeof(name), "%08u", imageNumber);
    m_pBigIconEntry = archive.ReadEntry(name);
    // m_pBigIcon then stays null, and the popup is laid out without the head.
    if (!m_pBigIconEntry) return;
    m_pBigIcon = MakeImage(m_pBigIconEntry.get());
    // The window may have been restored long before this picture was loaded, so it is restored on
    // its own.
    if (m_pBigIcon) m_pBigIcon->RestoreDeviceObjects();
}

// Drawing

void CItemInfoWindow::DrawFrame(int x, int y, int width, int height)
{
    // The border takes 5 pixels at the top and 4 on each other side, so a box of 212 by 188 has a
    // middle of 204 by 179. The stretch lengths stop at 0 to keep a tiny box from getting negative
    // scales.
    const int rows[3] = {y, y + 5, y + height - 4};
    const int columns[3] = {x, x + 4, x + width - 4};
    const float stretchY = static_cast<float>(std::max(height - 9, 0));
    const float stretchX = static_cast<float>(std::max(width - 8, 0));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            CUIImage* piece = m_pFrame[static_cast<size_t>(row * 3 + column)].get();
            if (!piece) continue;
            // The pieces are stretched by their own size: a piece of n pixels scaled by length / n.
            const int pieceWidth = std::max(piece->GetImgWidth(), 1);
            const int pieceHeight = std::max(piece->GetImgHeight(), 1);
            // Corners keep their size, edges stretch one way and the centre both. A middle piece 4
            // pixels wide is scaled by 51 to cover 204.
            piece->SetScale(column == 1 ? stretchX / static_cast<float>(pieceWidth) : 1.0f,
                            row == 1 ? stretchY / static_cast<float>(pieceHeight) : 1.0f);
            DrawImageAt(piece, static_cast<float>(columns[column]), static_cast<float>(rows[row]));
        }
}

void CItemInfoWindow::Render()
{
    // Rewrites text only; the box keeps the size it was last given.
    RefreshTimedLines();
    if (!m_bVisible || m_nLineCount <= 0 || !m_bRestored) return;
    // Repeated each frame, since SetPosition stores a position without checking it.
    ClampToScreen();
    const int x = m_nX;
    const int textY = m_nTextY;
    const int top = m_pBigIcon ? textY - kItemInfoIconHead : textY;
    const int half = (m_nTextWidth + kItemInfoMargin) / 2;
    DrawFrame(x, top, m_nBoxWidth, m_nBoxHeight);

    const int enchantments = m_pItem ? m_pItem->GetEnchantCount() : 0;
    if (m_szLines[0][0] && m_pTitleFont)
    {
        // Without a picture the enchantment level sits above the title, which moves down 8 pixels
        // to make room.
        const int titleY = !m_pBigIcon && enchantments > 0 ? textY + 18 : textY + 10;
        // Centred by the plain title: with text 200 wide, half is 106, and a title 100 wide starts
        // at x + 56.
        m_pTitleFont->DrawText(static_cast<float>(x + half - MeasureWidth(m_pTitleFont.get(), m_szPlainTitle) / 2),
                               static_cast<float>(titleY), kItemInfoTextColour, m_szLines[0]);
    }
    if (m_pBigIcon) DrawImageAt(m_pBigIcon.get(), static_cast<float>(x + half - 42), static_cast<float>(top + 15));
    if (enchantments > 0 && m_pEnchantFont)
    {
        char level[32];
        std::snprintf(level, sizeof(level), "\\e锻造等级:%d\\e", enchantments);
        // With a picture this is 13 pixels above the text area, at the bottom of the head.
        const int levelY = m_pBigIcon ? top + 57 : textY + 5;
        m_pEnchantFont->DrawText(static_cast<float>(x + half - 33), static_cast<float>(levelY), kItemInfoTextColour, level);
    }
    int drawn = 0;
    for (int i = 1; i < m_nLineCount; ++i)
    {
        if (!m_szLines[i][0] || !m_pLineFonts[static_cast<size_t>(i)]) continue;
        m_pLineFonts[static_cast<size_t>(i)]->DrawText(static_cast<float>(x + 5), static_cast<float>(textY + 20 + kItemInfoLineStep * i),
                                                       kItemInfoTextColour, m_szLines[i]);
        ++drawn;
    }
    // The description continues the same grid: after 6 lines its first line is at textY + 104.
    for (int j = 0; j < ITEM_INFO_DESC_LINE_COUNT; ++j)
    {
        if (!m_szDescLines[j][0] || !m_pDescFonts[static_cast<size_t>(j)]) continue;
        m_pDescFonts[static_cast<size_t>(j)]->DrawText(static_cast<float>(x + 5),
                                                       static_cast<float>(textY + 20 + kItemInfoLineStep * (m_nLineCount + j)),
                                                       kItemInfoTextColour, m_szDescLines[j]);
        ++drawn;
    }
    // Placed by the number of lines drawn. Five lines under the title and two of description put
    // it at textY + 132, one step below the last one at 118.
    if (m_bCompareFooter && m_pFooterFont)
        m_pFooterFont->DrawText(static_cast<float>(x + 5), static_cast<float>(textY + 34 + kItemInfoLineStep * drawn),
                                kItemInfoTextColour, "\\g装配中的道具");
}
