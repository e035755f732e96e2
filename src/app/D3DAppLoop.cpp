// The frame's message loop, its pauses, its window messages and the helpers windows call.
#include "app/D3DAppFrame.h"

#include "app/ItemShop.h"
#include "core/BlockPool.h"
#include "data/OptionRecords.h"
#include "engine/ConditionEffectSet.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "ui/ImeContext.h"
#include "ui/UiPosition.h"

#include <chrono>
#include <string>
#include <thread>

namespace
{

constexpr auto kIdleSleep = std::chrono::milliseconds(100);
// Game option 11 confines the pointer to the window.
constexpr int kOptionClipCursor = 11;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

int CD3DAppFrame::Run()
{
    MSG msg{};
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // The effects' groups and entries, made and freed every frame.
    for (uint32_t size : EFFECT_POOL_BLOCK_SIZES) RegisterBlockPool(size, EFFECT_POOL_BLOCKS);
    CreateBlockPools();

    msg.message = WM_NULL;
    while (msg.message != WM_QUIT)
    {
        bool gotMessage = PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
        // Alt+F4 and the other system keys do nothing; Alt and F10 still reach the game.
        if (gotMessage && msg.message == WM_SYSKEYDOWN && msg.wParam != VK_MENU && msg.wParam != VK_F10)
            gotMessage = false;
        // A press on the caption never reaches the client here: the window manager drags the
        // window itself, so a move during play is undone when it arrives (WM_MOVE in MsgProc).

        if (gotMessage)
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        // The idle tick runs while the device is lost, as the frame's loop has it, and also while the
        // window is inactive, as the server timers ask: a minimised window turns inactive before a
        // frame could find its device lost, and its timers must still end on time.
        if (m_bDeviceLost || !m_bActive)
        {
            std::this_thread::sleep_for(kIdleSleep);
            OnIdleTick();
        }
        if (m_bActive && m_bReady && FAILED(Render3DEnvironment())) SendMessage(m_hWnd, WM_CLOSE, 0, 0);
    }

    DestroyBlockPools();
    CloseItemShop();
    return static_cast<int>(msg.wParam);
}

void CD3DAppFrame::OpenItemShop()
{
    m_pItemShop->SetDevice(m_pd3dDevice);
    m_pItemShop->OpenItemShop(m_hWnd, GetItemShopAccount());
}

void CD3DAppFrame::ShowItemShop()
{
    m_pItemShop->SetDevice(m_pd3dDevice);
    m_pItemShop->ShowItemShop();
}

void CD3DAppFrame::HideItemShop()
{
    m_bItemShopHiddenByLoss = false;
    m_pItemShop->SetDevice(m_pd3dDevice);
    m_pItemShop->HideItemShop();
}

void CD3DAppFrame::CloseItemShop()
{
    m_pItemShop->CloseItemShop();
    m_bItemShopHiddenByLoss = false;
}

int CD3DAppFrame::GetItemShopMode() const
{
    return m_pItemShop->GetItemShopMode();
}

void CD3DAppFrame::Pause(bool pause)
{
    static DWORD pausedCount = 0;
    if (pause)
        ++pausedCount;
    else if (pausedCount > 0)
        --pausedCount;
    // Without a device there is nothing to render, paused or not.
    m_bReady = pausedCount == 0 && m_pd3dDevice != nullptr ? TRUE : FALSE;

    if (pause && pausedCount == 1 && m_bFrameMoving) FrameTimer(TIMER_STOP);
    if (pausedCount == 0 && m_bFrameMoving) FrameTimer(TIMER_START);
}

void CD3DAppFrame::KeepWindowInPlaceDuringPlay()
{
    if (!m_bWindowed || m_hWnd == nullptr) return;
    // While idle the player may drag the window; during play or over the shop it stays put.
    if (IsPlayerIdle() && !GetItemShopMode())
    {
        GetWindowRect(m_hWnd, &m_rcWindowBounds);
        return;
    }
    RECT now{};
    GetWindowRect(m_hWnd, &now);
    if (now.left != m_rcWindowBounds.left || now.top != m_rcWindowBounds.top)
        orv::MoveWindowTo(m_hWnd, m_rcWindowBounds.left, m_rcWindowBounds.top);
}

void CD3DAppFrame::RenderPaintFrame()
{
    if (m_pd3dDevice == nullptr || !m_bWindowed || m_bReady) return;
    Render();
    m_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

LRESULT CD3DAppFrame::MsgProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE)
        {
            if (!m_bWindowed) ClipCursor(nullptr);
            m_bActive = FALSE;
        }
        else
        {
            m_bActive = TRUE;
        }
        break;
    case WM_MOVE:
        KeepWindowInPlaceDuringPlay();
        break;
    case WM_PAINT:
        RenderPaintFrame();
        break;
    case WM_CLOSE:
        ClipCursorToWindowEx(FALSE);
        Cleanup3DEnvironment();
        DestroyWindow(hWnd);
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATEAPP:
        m_bHasFocus = wParam != 0 ? TRUE : FALSE;
        break;
    case WM_SETCURSOR:
        // The interface draws its own pointer.
        if (m_bActive && m_bReady) return TRUE;
        break;
    case WM_MOUSEMOVE:
        if (m_bActive && m_bReady)
        {
            // Client coordinates in a window too: the interface draws the aim cursor there.
            POINT pointer{};
            GetCursorPos(&pointer);
            ScreenToClient(m_hWnd, &pointer);
            AdjustUiPosition(&pointer);
            m_ptAdjustedCursor = pointer;
        }
        break;
    case WM_ENTERMENULOOP:
        Pause(true);
        break;
    case WM_EXITMENULOOP:
        Pause(false);
        break;
    case WM_ENTERSIZEMOVE:
        Pause(true);
        ClipCursorToWindowEx(FALSE);
        break;
    case WM_EXITSIZEMOVE:
    {
        Pause(false);
        ClipCursorToWindow();
        const RECT oldClient = m_rcWindowClient;
        GetWindowRect(hWnd, &m_rcWindowBounds);
        GetClientRect(hWnd, &m_rcWindowClient);
        if (m_bWindowed && m_pd3dDevice && !SameRect(oldClient, m_rcWindowClient))
        {
            m_d3dpp.BackBufferWidth = static_cast<UINT>(m_rcWindowClient.right - m_rcWindowClient.left);
            m_d3dpp.BackBufferHeight = static_cast<UINT>(m_rcWindowClient.bottom - m_rcWindowClient.top);
            if (FAILED(Reset3DEnvironment())) DisplayErrorMsg(D3DAPPERR_RESETFAILED, MSGERR_APPMUSTEXIT);
        }
        break;
    }
    case WM_IME_SETCONTEXT:
        // The system's composition windows stay hidden; the interface draws the composition.
        return DefWindowProc(hWnd, msg, wParam, 0);
    default:
        break;
    }
    if (g_ImeContext.IsConsumed())
    {
        g_ImeContext.SetConsumed(FALSE);
        return 0;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

void CD3DAppFrame::ClipCursorToWindow()
{
    if (g_pGameOptionTable && g_pGameOptionTable[kOptionClipCursor]) ClipCursorToWindowEx(TRUE);
}

void CD3DAppFrame::ClipCursorToWindowEx(BOOL on)
{
    if (!m_bWindowed) return;
    if (!on)
    {
        if (m_bCursorClipped) ClipCursor(nullptr);
        m_bCursorClipped = FALSE;
        return;
    }
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    if (!IsPlayerIdle())
        window.top += static_cast<LONG>(m_d3dsdBackBuffer.Height) - static_cast<LONG>(m_dwCreationHeight);
    if (m_bCursorClipped && SameRect(window, m_rcCursorClip)) return;
    ClipCursor(&window);
    m_rcCursorClip = window;
    m_bCursorClipped = TRUE;
}

void CD3DAppFrame::SetAlphaBlendStates(DWORD alpha)
{
    m_pd3dDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pd3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pd3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_pd3dDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_pd3dDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_pd3dDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    m_pd3dDevice->SetRenderState(D3DRS_TEXTUREFACTOR, ((alpha & 0xFF) << 24) | 0x00FFFFFF);
}

void CD3DAppFrame::ResetAlphaBlendStates()
{
    m_pd3dDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_pd3dDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    m_pd3dDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

HRESULT CD3DAppFrame::DisplayErrorMsg(HRESULT code, APPMSGTYPE kind)
{
    const std::string text = std::string(GetFrameErrorText(code)) + GetFrameErrorSuffix(kind);
    const UINT icon = kind == MSGERR_APPMUSTEXIT ? MB_ICONERROR : MB_ICONWARNING;
    MessageBox(m_hWnd, text.c_str(), m_strWindowTitle, icon);
    if (kind == MSGERR_APPMUSTEXIT && m_hWnd && IsWindow(m_hWnd)) SendMessage(m_hWnd, WM_CLOSE, 0, 0);
    return code;
}
