/*
 * Owns the open message boxes and the pictures they share, and also draws and drags the frame of
 * the item panel. A new box passes the exclusivity check, is built and appended to one list in
 * opening order; window messages are offered along that list, and a box that reports itself
 * finished is destroyed. The frame tick counts down timed boxes and cancels those that run out.
 * While invitations are refused, ordinary boxes are turned into refusals and chat lines instead. A
 * box leaves the list through one function, which also releases its device objects.
 */
#include "interface/MessageBoxManager.h"

#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/ImeContext.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxTypes.h"
#include "ui/MessageList.h"
#include "ui/UIImage.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace
{
// The side length of a frame's corner pieces; edges and centre fill what the corners leave.
constexpr int kFrameEdge = 19;
// Frame pieces are numbered 0 to 8 by rows of three, so the centre, row 1 and column 1, is 1 * 3 +
// 1 = 4.
constexpr int kCentrePiece = 4;
// The item panel's layout modes that frame it differently, and its widths per panel height.
constexpr int kShopPanelLayout = 2;
constexpr int kTradePanelLayout = 4;
// The box type whose confirmation cancels the running trade; it must match the row for 20 in the
// item action table.
constexpr int kCancelTradeType = 20;
constexpr float kPanelUnit = 0.0036363637f; // 1 / 275, the panel height of the widths below
constexpr float kPanelWidth = 219.0f;
constexpr float kWidePanelWidth = 426.0f;
constexpr float kPanelFactor = 0.7963636f;      // 219 / 275
constexpr float kWidePanelFactor = 1.5490909f;  // 426 / 275
constexpr float kTradePanelFactor = 1.6181818f; // 445 / 275

// The width that goes with a panel height, with the fraction dropped: height 300 at the narrow
// factor gives 238.9 and so 238. Drawing and hit tests must use the same factor, or the close
// cross is clicked beside its picture.
int PanelWidth(int height, float factor)
{
    return static_cast<int>(static_cast<float>(height) * factor);
}
constexpr int kNoticeLineType = 10;
constexpr DWORD kInvitationColour = 0x64FFFF;
constexpr const char* kRefusalHint = "取消关闭窗口选项";
// Notices give way: MakeRoomFor removes them when another exclusive box, or a new notice, is to
// open.
constexpr int kNoticeType = 39;
// The one type that AddMessageBox still opens as a box while invitations are being refused.
constexpr int kQuitCountdownType = 81;

// Picture names by MESSAGE_BOX_IMAGE: in game, and on the select screen (null: none there).
struct IMAGE_NAME
{
    const char* inGame;
    const char* selectScreen;
};
// The order must follow MESSAGE_BOX_IMAGE, since the enum value is the index. The nine pieces of a
// frame lie together by row and then column, as DrawFramePiece counts them: "box12" is row 1,
// column 2, and so piece 5 of its frame.
constexpr IMAGE_NAME kImageNames[MSGBOX_IMAGE_COUNT] = {
    {"box00", "box00"},       {"box01", "box01"},       {"box02", "box02"},     {"box10", "box10"},
    {"box11", "box11"},       {"box12", "box12"},       {"box20", "box20"},     {"box21", "box21"},
    {"box22", "box22"},       {"bbox00", "bbox00"},     {"bbox01", "bbox01"},   {"bbox02", "bbox02"},
    {"bbox10", "bbox10"},     {"bbox11", "bbox11"},     {"bbox12", "bbox12"},   {"bbox20", "bbox20"},
    {"bbox21", "bbox21"},     {"bbox22", "bbox22"},     {"roll00", nullptr},    {"roll01", nullptr},
    {"roll10", nullptr},      {"roll11", nullptr},      {"xclose", "xclose"},   {"msgAll", nullptr},
    {"all_over", nullptr},    {"all_push", nullptr},    {"sok0", "Appover"},    {"sok1", "Apppush"},
    {"sok2", "Appdis"},       {"sok3", "Appnor"},       {"glcan00", "Canover"}, {"glcan01", "Canpush"},
    {"glcan02", "Candis"},    {"glcan03", "Cannor"},    {"radio_a", nullptr},   {"radio_b", nullptr},
    {"tradebs", nullptr},
};

void AddLine(const char* text)
{
    if (CMessageList* list = GetAppMessageList()) list->AddMessage(text, kInvitationColour, kNoticeLineType);
}

// The format must hold exactly one %s, for the name. The second line is the same hint for each
// invitation.
void AddInvitationLines(const char* format, const char* name)
{
    char line[128];
    std::snprintf(line, sizeof(line), format, name);
    AddLine(line);
    AddLine(kRefusalHint);
}

void WriteRequestReject(uint16_t clientIndex, uint8_t kind)
{
    FieldRequests::Write(g_pFieldSocketManager, FieldRequests::RequestRejectRequest(clientIndex, kind));
}
} // namespace



CMessageBoxManager::CMessageBoxManager() = default;

CMessageBoxManager::~CMessageBoxManager()
{
    for (auto& box : m_Boxes) box->DeleteDeviceObjects();
}

// Fills the picture slots with one of the two sets. Both sets share the slots, so loading one
// releases the other. A slot without a name for the chosen screen stays empty, which DrawImage
// skips.
void CMessageBoxManager::LoadImages(bool selectScreen)
{
    for (int i = 0; i < MSGBOX_IMAGE_COUNT; ++i)
    {
        if (m_pImages[i]) m_pImages[i]->DeleteDeviceObjects();
        m_pImages[i].reset();
        const char* name = selectScreen ? kImageNames[i].selectScreen : kImageNames[i].inGame;
        if (!name) continue;
        CGameDataEntry* entry = FindImage(name);
        // The alternative frame exists only where the archive has it; every other picture is
        // made, and without its entry it draws nothing.
        if (!entry && i >= MSGBOX_IMAGE_ALT_FRAME && i < MSGBOX_IMAGE_GRIP) continue;
        m_pImages[i] = std::make_unique<CUIImage>();
        if (entry) m_pImages[i]->SetImageData(entry);
    }
}

// Runs one device step on each loaded picture and passes over the empty slots. The step's result
// is not looked at.
void CMessageBoxManager::ForEachImage(HRESULT (CUIImage::*step)())
{
    for (auto& image : m_pImages)
        if (image) ((*image).*step)();
}

HRESULT CMessageBoxManager::InitDeviceObjects()
{
    LoadImages(false);
    return S_OK;
}

HRESULT CMessageBoxManager::RestoreDeviceObjects()
{
    ForEachImage(&CUIImage::RestoreDeviceObjects);
    for (auto& box : m_Boxes) box->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CMessageBoxManager::InvalidateDeviceObjects()
{
    ForEachImage(&CUIImage::InvalidateDeviceObjects);
    for (auto& box : m_Boxes) box->InvalidateDeviceObjects();
    return S_OK;
}

// Pictures go first and then the boxes, each through DestroyBox. Taking the front box each time
// ends the loop because that box is held and is therefore removed.
HRESULT CMessageBoxManager::DeleteDeviceObjects()
{
    for (auto& image : m_pImages)
    {
        if (image) image->DeleteDeviceObjects();
        image.reset();
    }
    while (!m_Boxes.empty()) DestroyBox(m_Boxes.front().get());
    return S_OK;
}

void CMessageBoxManager::InitSelectScreenImages()
{
    LoadImages(true);
}

void CMessageBoxManager::RestoreSelectScreenImages()
{
    ForEachImage(&CUIImage::RestoreDeviceObjects);
}

void CMessageBoxManager::InvalidateSelectScreenImages()
{
    ForEachImage(&CUIImage::InvalidateDeviceObjects);
}

void CMessageBoxManager::DeleteSelectScreenImages()
{
    for (auto& image : m_pImages)
    {
        if (image) image->DeleteDeviceObjects();
        image.reset();
    }
}

// Compares addresses only and never reads the box, so Tick can ask about a pointer whose box may
// already be destroyed.
bool CMessageBoxManager::Holds(const CMessageBox* box) const
{
    return std::any_of(m_Boxes.begin(), m_Boxes.end(), [box](const auto& held) { return held.get() == box; });
}

// Removes one box; a pointer that is not in the list does nothing, so a caller may pass a box that
// its own action has already closed.
void CMessageBoxManager::DestroyBox(CMessageBox* box)
{
    const auto found =
        std::find_if(m_Boxes.begin(), m_Boxes.end(), [box](const auto& held) { return held.get() == box; });
    if (found == m_Boxes.end()) return;
    // Ownership moves out before the entry is erased, so the box is off the list yet still alive
    // while its device objects are released. It is deleted when this function returns.
    std::unique_ptr<CMessageBox> owned = std::move(*found);
    m_Boxes.erase(found);
    owned->InvalidateDeviceObjects();
    owned->DeleteDeviceObjects();
}

// Decides whether a box of this type may open. Exclusive types remove the open notices, and are
// refused if some other box is open. A new notice replaces older notices but may stand beside
// other boxes. Types that are not exclusive always pass and remove nothing.
bool CMessageBoxManager::MakeRoomFor(int type)
{
    if (!IsExclusiveMessageBox(type)) return true;
    for (size_t i = 0; i < m_Boxes.size();)
    {
        if (m_Boxes[i]->m_nType == kNoticeType)
        {
            DestroyBox(m_Boxes[i].get());
            // The index stays, because erasing moved the next box into this place.
            continue;
        }
        if (type != kNoticeType) return false;
        ++i;
    }
    return true;
}

// Builds a box and appends it without any check of its own; both callers run MakeRoomFor first.
// The list owns the box, so the pointer returned holds only until DestroyBox removes it.
CMessageBox* CMessageBoxManager::OpenBox(const char* text, int type, int seconds, const char* format, int32_t param1,
                                         int32_t param2, uint32_t extra1, uint32_t extra2)
{
    auto box = std::make_unique<CMessageBox>(this);
    box->InitDeviceObjects();
    box->RestoreDeviceObjects();
    // 0 seconds means no time limit: Tick passes over boxes whose remaining time is 0.
    box->m_fRemainingTime = static_cast<float>(seconds);
    if (format && *format) std::snprintf(box->m_szCountdownFormat, sizeof(box->m_szCountdownFormat), "%s", format);
    box->SetText(text, type);
    box->SetParams(param1, param2, extra1, extra2);
    m_Boxes.push_back(std::move(box));
    // Only what is being composed goes: the text typed so far stays with the chat line it belongs
    // to, which rebuilds its line from it.
    g_ImeContext.CancelComposition(GetAppWindow());
    return m_Boxes.back().get();
}

void CMessageBoxManager::AddMessageBox(const char* text, int type, int32_t param1, int32_t param2, int seconds,
                                       uint32_t extra1, uint32_t extra2, const char* input)
{
    if (!MakeRoomFor(type)) return;
    if (g_pInterface) g_pInterface->BringToFront(MSGBOX_LAYER);
    // In this mode no box opens. ShowInvitation refuses the kinds it knows and drops the rest
    // without a line, so the caller cannot count on a box being there afterwards.
    if (m_bRefusingInvitations && type != kQuitCountdownType)
    {
        ShowInvitation(type, param1, param2, input);
        return;
    }
    CMessageBox* box = OpenBox(text, type, seconds, nullptr, param1, param2, extra1, extra2);
    if (input) box->SetInputText(input);
}

// Unlike AddMessageBox this does not look at the refusal of invitations, so a timed box opens in
// that mode as well.
void CMessageBoxManager::AddTimedMessageBox(const char* text, int type, int seconds, const char* format,
                                            int32_t param1, int32_t param2, uint32_t extra1, uint32_t extra2)
{
    if (!MakeRoomFor(type)) return;
    if (g_pInterface) g_pInterface->BringToFront(MSGBOX_LAYER);
    OpenBox(text, type, seconds, format, param1, param2, extra1, extra2);
}

CMessageBox* CMessageBoxManager::FindBox(int type) const
{
    for (const auto& box : m_Boxes)
        if (box->m_nType == type) return box.get();
    return nullptr;
}

int CMessageBoxManager::HasBox(int type) const
{
    return FindBox(type) ? 1 : 0;
}

// The text must match byte for byte, letter case included; a null text matches no box.
int CMessageBoxManager::HasBoxWithText(int type, const char* input) const
{
    if (!input) return 0;
    for (const auto& box : m_Boxes)
        if (box->m_nType == type && std::strcmp(box->m_szInput, input) == 0) return 1;
    return 0;
}

// Closes the first box of the type only, and passes over one whose action is running, as that box
// is still in use further up the call.
void CMessageBoxManager::CloseBox(int type)
{
    for (const auto& box : m_Boxes)
        if (box->m_nType == type && !box->m_bInAction)
        {
            DestroyBox(box.get());
            // Leaving at once is required: the erase inside DestroyBox has invalidated the loop's
            // iterators.
            return;
        }
}

void CMessageBoxManager::SetBoxText(const char* text, int type)
{
    for (const auto& box : m_Boxes)
        if (box->m_nType == type) box->SetDisplayText(text);
}

// A null label is kept as an empty choice, so the positions of later choices do not shift. The
// column count is shared, and the last call sets it.
void CMessageBoxManager::AddChoice(const char* label, int columns)
{
    m_Choices.emplace_back(label ? label : "");
    m_nChoiceColumns = columns;
    g_ImeContext.OnEndComposition();
}

void CMessageBoxManager::ClearTypingBoxes()
{
    for (const auto& box : m_Boxes)
        if (IsTypingType(box->m_nType))
        {
            box->SetInputText("");
            SetAppTextInputActive(false);
        }
    // Read after the loop on purpose. If a typing box was cleared, text input is now off and the
    // input method follows; if there was none, the mode follows whatever input is still active.
    AppSetImeMode(IsAppTextInputActive() ? 1 : 0, TRUE);
}

// Acts on the front of the list, the box that was opened first. Confirming needs a box with two
// buttons, whereas cancelling works on each kind.
void CMessageBoxManager::ConfirmTopBox(int cancel)
{
    if (m_Boxes.empty()) return;
    CMessageBox* box = m_Boxes.front().get();
    if (!cancel && !box->HasTwoButtons()) return;
    box->OnConfirm(cancel);
    DestroyBox(box);
}

// Offers the message to the boxes in opening order until one consumes it. A finished box is
// destroyed here rather than by itself, as it cannot delete itself while its own handler is
// running.
int CMessageBoxManager::OfferMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // An index is used because a handler may open another box, and growing the list would
    // invalidate iterators. The box pointer itself stays good, since the list holds pointers.
    for (size_t i = 0; i < m_Boxes.size(); ++i)
    {
        CMessageBox* box = m_Boxes[i].get();
        const int result = box->OnMessage(msg, wParam, lParam);
        if (result == MSGBOX_FINISHED)
        {
            DestroyBox(box);
            return UI_MESSAGE_CONSUMED;
        }
        if (result == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

// Boxes come before the panel, so a click that a box consumes cannot start a panel drag beneath
// it.
int CMessageBoxManager::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (OfferMessage(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    switch (msg)
    {
    case WM_LBUTTONUP:
        // Releasing the button ends both drags, but the message goes on to others, who may be
        // waiting for the same release.
        m_LeftDrag.active = m_RightDrag.active = 0;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        return OnPanelButtonDown(UiPointOf(lParam));
    case WM_MOUSEMOVE:
        OnPanelMouseMove(UiPointOf(lParam));
        return UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// Draws only the item panel's frame; the boxes are drawn by RenderBoxes. The trade layout is
// settled first, then the wide panel, then the shop layout with its single picture, and the narrow
// frame is what remains.
void CMessageBoxManager::Render()
{
    IHudWindows* main = faces::Hud();
    if (!main) return;
    const ITEM_PANEL_LAYOUT& panel = main->PanelLayout();
    const int top = panel.nTop, height = panel.nHeight;
    if (panel.nLayout == kTradePanelLayout)
    {
        DrawPanelFrame(0, top, PanelWidth(height, kTradePanelFactor), height, 1);
        return;
    }
    const float scale = static_cast<float>(height) * kPanelUnit;
    const int frameHeight = height < 0 ? GetUiBaseOffset() : height;
    if (m_bWidePanel == 1)
        DrawPanelFrame(0, top, static_cast<int>(scale * kWidePanelWidth), frameHeight, 1);
    else if (panel.nLayout == kShopPanelLayout)
        DrawImage(MSGBOX_IMAGE_TRADE, static_cast<float>(PanelWidth(height, kWidePanelFactor)),
                  static_cast<float>(static_cast<int>(GetAppBackBufferHeight()) * 7 / 12 - 125));
    else
        DrawPanelFrame(0, top, static_cast<int>(scale * kPanelWidth), frameHeight, 0);
}

// Besides drawing, this sets the gear's view lock: on for an open centre, off again once the
// centre piece is to cover it. OnPanelButtonDown chooses between wide and narrow by that lock, so
// the frame drawn last decides how the next click is read.
void CMessageBoxManager::DrawPanelFrame(int x, int y, int w, int h, int openCentre)
{
    if (!m_bPanelShown || GetAppGameState() == GAME_STATE_SHOP) return;
    CMyGear* gear = g_pMyGear;
    if (gear) gear->SetViewLock(1);
    // The centre is left out here, because for an open centre the view behind the frame must stay
    // uncovered.
    for (int piece = 0; piece < 9; ++piece)
        if (piece != kCentrePiece) DrawFramePiece(MSGBOX_IMAGE_FRAME, piece, x, y, w, h);
    if (!openCentre)
    {
        if (gear) gear->SetViewLock(0);
        DrawFramePiece(MSGBOX_IMAGE_FRAME, kCentrePiece, x, y, w, h);
    }
    DrawImage(MSGBOX_IMAGE_CLOSE, static_cast<float>(x + w - 14), static_cast<float>(y + 6));
    DrawImage(MSGBOX_IMAGE_GRIP, static_cast<float>(x), static_cast<float>(y - 36));
    DrawImage(MSGBOX_IMAGE_GRIP + 1, static_cast<float>(x), static_cast<float>(y + h));
}

// Tests the left panel's close cross and title bar first, by layout, and then the right panel's
// title bar. A click that misses the left panel falls through to the right one.
int CMessageBoxManager::OnPanelButtonDown(POINT mouse)
{
    IHudWindows* main = faces::Hud();
    if (!main) return UI_MESSAGE_NOT_CONSUMED;
    const int mx = mouse.x, my = mouse.y;
    const ITEM_PANEL_LAYOUT& panel = main->PanelLayout();
    const int top = panel.nTop, height = panel.nHeight, layout = panel.nLayout;
    const bool onClose = top + 5 < my && my < top + 15;
    const bool onTitle = top < my && my < top + 19;
    const bool viewLocked = g_pMyGear && g_pMyGear->IsViewLocked();
    // The cross is hit strictly inside its borders: for a width of 485 the columns 472 to 477
    // count, and in height the lines from 6 to 14 below the panel's top.
    const auto closeAt = [&](int width) { return onClose && width - 14 < mx && mx < width - 7; };
    const auto startDrag = [&](PANEL_DRAG& drag)
    {
        drag.active = 1;
        drag.anchor = mouse;
    };

    if (layout == kShopPanelLayout || layout == kTradePanelLayout)
    {
        const int width = PanelWidth(height, kTradePanelFactor);
        if (closeAt(width))
        {
            // During a running trade in the shop layout the cross only asks, through the box that
            // cancels the trade. Otherwise it goes straight to the inventory.
            if (faces::Window<&IShopWindows::TradeWindow>() && faces::Shops()->IsTradeInProgress() &&
                layout == kShopPanelLayout)
                AddMessageBox("要取消交易吗?", kCancelTradeType);
            else
                main->OpenInventory(1, 0);
            return UI_MESSAGE_CONSUMED;
        }
        if (onTitle && 0 < mx && mx < width)
        {
            startDrag(m_LeftDrag);
            return UI_MESSAGE_CONSUMED;
        }
    }
    else if (layout != 0)
    {
        const int narrow = PanelWidth(height, kPanelFactor), wide = PanelWidth(height, kWidePanelFactor);
        if (closeAt(viewLocked ? wide : narrow))
        {
            main->OpenInventory(1, 0);
            return UI_MESSAGE_CONSUMED;
        }
        // The wide panel is broader than the narrow one, so while the view is locked this
        // condition never holds and the panel cannot be dragged. The press is passed on here,
        // unlike in the shop and trade layouts.
        if (onTitle && 0 < mx && mx < narrow && !(viewLocked && mx < wide))
        {
            startDrag(m_LeftDrag);
            return UI_MESSAGE_NOT_CONSUMED;
        }
    }

    const int screenWidth = static_cast<int>(GetAppBackBufferWidth());
    const int rightTop = panel.nRightTop, rightHeight = panel.nRightHeight;
    if (rightTop < my && my < rightTop + 19 && mx < screenWidth)
    {
        // A locked view means the wide panel, which is not dragged on this side either.
        if (viewLocked && mx > screenWidth - PanelWidth(rightHeight, kWidePanelFactor)) return UI_MESSAGE_NOT_CONSUMED;
        // The right panel is measured back from the screen's right edge: on a screen 1024 wide, a
        // height of 300 gives a width of 238, so columns above 786 belong to it. A drag starts
        // only while steering is suspended, the state in which OnPanelMouseMove moves a panel.
        if (!viewLocked && mx > screenWidth - PanelWidth(rightHeight, kPanelFactor) && g_pMyGear &&
            g_pMyGear->Input().IsSteeringSuspended())
        {
            startDrag(m_RightDrag);
            return UI_MESSAGE_CONSUMED;
        }
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

void CMessageBoxManager::OnPanelMouseMove(POINT mouse)
{
    IHudWindows* main = faces::Hud();
    if (!main || !g_pMyGear || !g_pMyGear->Input().IsSteeringSuspended()) return;
    // A panel comes to rest at its home height once it is dragged close to it.
    const int screenHeight = static_cast<int>(GetAppBackBufferHeight());
    const int home = screenHeight * 7 / 12;
    // Moves a panel by the mouse's travel since the anchor. At rest the anchor is not advanced, so
    // slow travel adds up: with a limit of 9, the panel stays home until the mouse is 9 lines from
    // the anchor, and then jumps there. Advancing it at rest would make a slow drag stick for
    // good.
    const auto follow = [&](PANEL_DRAG& drag, int& position)
    {
        if (!drag.active) return;
        position += mouse.y - drag.anchor.y;
        // In whole lines, as the distance and the home height are: on a 768-line screen a panel
        // rests from 8 lines away, where a fractional limit (9.6) would also take 9.
        if (std::abs(position - home) < screenHeight / 80)
            position = home;
        else
            drag.anchor = mouse;
    };
    ITEM_PANEL_LAYOUT& panel = main->PanelLayout();
    follow(m_LeftDrag, panel.nPos);
    follow(m_RightDrag, panel.nRightPos);
}

// Counts down the timed boxes. One that runs out is cancelled, never confirmed, and then
// destroyed.
void CMessageBoxManager::Tick()
{
    // Walks a copy of the list, because an action may open or close boxes in the middle of the
    // loop. A box opened by such an action is first counted down in the next frame.
    std::vector<CMessageBox*> open;
    for (const auto& box : m_Boxes) open.push_back(box.get());
    const float elapsed = GetAppFrameElapsedTime();
    for (CMessageBox* box : open)
    {
        // An earlier box's action may have closed this one.
        if (!Holds(box) || box->m_fRemainingTime == 0.0f) continue;
        box->m_fRemainingTime -= elapsed;
        if (box->m_fRemainingTime > 0.0f) continue;
        box->OnConfirm(1);
        DestroyBox(box);
    }
    // Set after the countdown, so that the flag reflects the boxes that expired or opened in this
    // tick.
    SetAppMessageBoxOpen(m_Boxes.empty() ? 0 : 1);
}

// Drawn in opening order, so a later box covers an earlier one.
void CMessageBoxManager::RenderBoxes()
{
    for (const auto& box : m_Boxes) box->Render();
}

// An index out of range or an empty slot draws nothing, which is how missing pictures are passed
// over. Scale and place are set on each call, because one picture serves many boxes and keeps what
// the last call gave it.
void CMessageBoxManager::DrawImage(int image, float x, float y, float scaleX, float scaleY)
{
    if (image < 0 || image >= MSGBOX_IMAGE_COUNT || !m_pImages[image]) return;
    CUIImage& picture = *m_pImages[image];
    picture.SetScale(scaleX, scaleY);
    picture.Move(x, y);
    picture.Render();
}

// Draws one of a frame's nine pieces. Piece 5 is column 2 and row 1: it stands at x + w - 19 and y
// + 19 and is stretched to h - 38. The scale is the length itself, so w and h should be more than
// 38, or the middle pieces have nothing to fill.
void CMessageBoxManager::DrawFramePiece(int first, int piece, int x, int y, int w, int h)
{
    const int column = piece % 3, row = piece / 3;
    const int left[3] = {x, x + kFrameEdge, x + w - kFrameEdge};
    const int top[3] = {y, y + kFrameEdge, y + h - kFrameEdge};
    // Edges and the centre stretch over what the corners leave.
    const float scaleX = column == 1 ? static_cast<float>(w - 2 * kFrameEdge) : 1.0f;
    const float scaleY = row == 1 ? static_cast<float>(h - 2 * kFrameEdge) : 1.0f;
    DrawImage(first + piece, static_cast<float>(left[column]), static_cast<float>(top[row]), scaleX, scaleY);
}

void CMessageBoxManager::DrawFrame(int first, int x, int y, int w, int h, int withClose)
{
    for (int piece = 0; piece < 9; ++piece) DrawFramePiece(first, piece, x, y, w, h);
    if (withClose) DrawImage(MSGBOX_IMAGE_CLOSE, static_cast<float>(x + w - 14), static_cast<float>(y + 6));
}

// The callback must not open or close a box, because the loop walks the list itself and a change
// would invalidate it. The same holds for ForEachOpenBox.
void CMessageBoxManager::ForEachBox(int type, const std::function<void(CMessageBox&)>& visit)
{
    for (const auto& box : m_Boxes)
        if (box->m_nType == type) visit(*box);
}

void CMessageBoxManager::ForEachOpenBox(const std::function<void(CMessageBox&)>& visit)
{
    for (const auto& box : m_Boxes)
        visit(*box);
}

void CMessageBoxManager::LayoutFrame(int x, int y, int w, int h, int withClose)
{
    DrawFrame(MSGBOX_IMAGE_FRAME, x, y, w, h, withClose);
}

// Pieces of this frame that the archive lacks were left empty by LoadImages and are simply not
// drawn.
void CMessageBoxManager::LayoutFrameAlt(int x, int y, int w, int h, int withClose)
{
    DrawFrame(MSGBOX_IMAGE_ALT_FRAME, x, y, w, h, withClose);
}

// Stands in for a box while invitations are refused. Trade, duel, surrender and the two battle
// requests are answered with a refusal; the other known types only leave a line. The second
// parameter is not used, and an unknown type does nothing.
void CMessageBoxManager::ShowInvitation(int type, int32_t param1, int32_t, const char* name)
{
    // The inviter's name, at most 40 bytes of whole characters (one byte more is read to see
    // whether the 40th starts a character).
    char inviter[41] = {};
    // A null name gives an empty inviter, so the line then shows empty brackets.
    CopyGbkText(inviter, sizeof(inviter), name ? std::string_view(name, strnlen(name, sizeof(inviter))) : "");
    switch (type)
    {
    case 1:
        AddInvitationLines("[%s]邀请加入编队", GetAppDisplayName(inviter).c_str());
        break;
    case 18:
        if (ITradeWindow* trade = faces::Window<&IShopWindows::TradeWindow>()) trade->SendRejectTrade();
        AddInvitationLines("[%s]邀请交易", inviter);
        break;
    case 30:
        AddInvitationLines("[%s]邀请语音聊天", inviter);
        break;
    case 33:
        // param1 carries the requester's client index, which the message holds in 16 bits. The
        // window's pending duel is cleared as well, since no box is there to do it.
        FieldRequests::Write(g_pFieldSocketManager, FieldRequests::BattleRejectRequestP2PPK(static_cast<uint16_t>(param1)));
        if (IUserInfoWindow* info = faces::Window<&ISocialWindows::UserInfoWindow>())
            info->ClearPendingDuel();
        AddInvitationLines("[%s]邀请 1:1对决", inviter);
        break;
    case 35:
        FieldRequests::Write(g_pFieldSocketManager, FieldRequests::BattleRejectSurrenderP2PPK(static_cast<uint16_t>(param1)));
        AddInvitationLines("[%s]邀请投降", inviter);
        break;
    case 37:
        // The formation request and the one under 45 share this message and differ in the kind, 5
        // here and 6 there. Both set the formation window's request state to 1 afterwards.
        WriteRequestReject(static_cast<uint16_t>(param1), 5);
        if (IFormationWindow* formation = faces::Window<&ISocialWindows::FormationWindow>())
            formation->SetRequestState(1);
        AddLine("已取消编队战斗邀请的窗口");
        break;
    case 45:
        WriteRequestReject(static_cast<uint16_t>(param1), 6);
        if (IFormationWindow* formation = faces::Window<&ISocialWindows::FormationWindow>())
            formation->SetRequestState(1);
        AddLine("已取消军团战斗邀请的窗口");
        break;
    case 52:
        AddLine("已取消编队通话邀请窗口");
        break;
    case 55:
        AddLine("已取消军团通话邀请窗口");
        break;
    default:
        break;
    }
}
