// The per-frame work of the application: the frame update by game state, the turn of the delayed
// item operations, and the idle tick while the device is lost.
#include "app/ClientFrame.h"

#include "app/ClientConnections.h"
#include "app/ClientInput.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/ServerHandlers.h"

#include "app/Screenshot.h"
#include "app/StartupTiming.h"

#include "engine/EffectManager.h"
#include "engine/Frustum.h"
#include "engine/Keyboard.h"
#include "engine/ModelSet.h"
#include "world/Scene.h"
#include "engine/SoundManager.h"
#include "engine/TerrainMap.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "faces/SelectWindow.h"
#include "faces/SocialWindows.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "interface/Interface.h"
#include "ui/MessageList.h"
#include "world/MyGear.h"

#include <algorithm>
#include <optional>

// Below zero means the F12 key may take a shot. It starts at -1, so the first press works at once,
// and FrameMove counts it down only while it is zero or more.
float g_fScreenshotCooldown = -1.0f;

namespace
{
// A stall must not make the world jump: a frame counts at most this long.
constexpr float kMaxFrameElapsed = 0.2f;
constexpr float kScreenshotCooldownSeconds = 0.5f;
// An item move answered by the server lets the next item operation wait this long, so that the
// two do not cross.

bool MayTakeScreenshot(int state)
{
    // A state missing from this list, such as the intro or the closing states, refuses the key, so
    // a new state gets no screenshots until it is added here.
    switch (state)
    {
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
    case GAME_STATE_LOADING:
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
    case GAME_STATE_CITY:
        return true;
    default:
        return false;
    }
}

// The lines the chat window shows, as many as its line area holds; none outside the game main.
std::optional<SCREENSHOT_CHAT> ShownChatLines()
{
    // The window is looked up only once the HUD is known to exist.
    const IChatWindow* chat = faces::Hud() ? faces::Window<&ISocialWindows::ChatWindow>() : nullptr;
    if (!chat) return std::nullopt;
    SCREENSHOT_CHAT lines;
    lines.AreaHeight = chat->GetLineAreaHeight();
    // The extra line covers a partly filled row at the edge. A negative height must be raised to 0
    // before the cast, as it would otherwise become a huge count: a height of -1 asks for one
    // line.
    lines.LinesNewestFirst = chat->GetShownLineTexts(static_cast<size_t>(std::max(lines.AreaHeight, 0)) / SCREENSHOT_LINE_STEP + 1);
    return lines;
}

void SaveScreenshot(IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer, CMessageList* messages)
{
    const int number = FindScreenshotNumber();
    // A negative number means there is no file number to use, and the call ends without a message.
    if (number < 0) return;
    const std::optional<SCREENSHOT_CHAT> chat = ShownChatLines();
    // The chat pointer refers to the local optional, so it is valid only until this function
    // returns. A null pointer stands for no chat lines.
    TakeScreenshot(device, GetScreenshotFileName(number), backBuffer.Width, backBuffer.Height, chat ? &*chat : nullptr,
                   [messages](const std::string& text, uint32_t colour, int kind)
                   {
                       if (messages) messages->AddMessage(text.c_str(), colour, kind);
                   });
}
} // namespace

void CClientFrame::TickMenuWorld(float elapsed)
{
    if (CSceneNode* node = m_App.GetWorldEffectNode()) node->Tick();
    if (CUnitModelSet* units = m_App.GetUnitModelSet()) units->LoadPendingModels(elapsed);
    if (CEffectManager* effects = m_App.GetEffectManager()) effects->ReleaseUnused(elapsed);
}

void CClientFrame::TickCityWorld(float elapsed)
{
    // The frustum is rebuilt and the own craft moved before the visible objects are updated, so
    // that step runs with this frame's state of both.
    if (g_pScene && g_pScene->m_pFrustum) g_pScene->m_pFrustum->Build(Device(), 0);
    if (g_pMyGear) g_pMyGear->FrameMove(elapsed);
    if (g_pScene) g_pScene->UpdateVisibleObjects();
    if (g_pTerrainMap) g_pTerrainMap->TickObjects(elapsed);
    if (CSceneNode* node = m_App.GetWorldEffectNode()) node->Tick();
    if (CEffectManager* effects = m_App.GetEffectManager()) effects->ReleaseUnused(elapsed);
    if (CUnitModelSet* units = m_App.GetUnitModelSet()) units->LoadPendingModels(elapsed);
    if (CMessageList* messages = m_App.GetMessageList()) messages->Tick();
}

void CClientFrame::TickInterface()
{
    // A running lesson holds the interface still; its first mode keeps the radar going.
    if (ITutorial* tutorial = m_App.GetTutorial();
        m_App.GetGameState() == GAME_STATE_FIELD && tutorial && tutorial->IsRunning())
    {
        // Only the field state takes this branch; in a shop or the city the whole interface ticks
        // even with the tutorial running. When the tutorial runs without a lesson, not even the
        // radar ticks.
        IRadarWindow* radar = faces::Window<&IHudWindows::RadarWindow>();
        if (tutorial->IsLessonRunning() && radar) radar->Tick();
        return;
    }
    if (m_App.m_pInterface) m_App.m_pInterface->Tick();
}

// Runs one update in a fixed order: clock, connections, input, delayed item operations,
// screenshot, interface, then the work of the current state and the fade. E_FAIL comes back when
// the connection check or the keyboard poll fails, in the finale without an own craft, and in the
// close state; such a return skips all later steps. States without a case, such as loading, get
// only the common steps.
HRESULT CClientFrame::FrameMove()
{
    if (g_fScreenshotCooldown >= 0.0f) g_fScreenshotCooldown -= m_App.m_fElapsedTime;
    UpdateFrameTime();
    const float clamped = std::min(m_App.m_fElapsedTime, kMaxFrameElapsed);
    // The step is the mean of this frame's and the previous frame's clamped times. After frames of
    // 0.02 s, a stall of 1.5 s counts as 0.2 and gives 0.11; the next 0.02 s frame gives 0.11
    // again, and the one after is back at 0.02.
    m_App.m_fElapsedTime = (m_fPrevClampedElapsed + clamped) * 0.5f;
    // The clamped time is kept, not the mean, so a spike touches two frames and then is gone.
    m_fPrevClampedElapsed = clamped;
    const float elapsed = m_App.m_fElapsedTime;

    if (!m_App.m_pConnections->CheckConnections(elapsed)) return E_FAIL;
    if (CSoundManager* sound = m_App.GetSoundManager()) sound->UpdateBgm();
    m_App.UpdateVoiceOver();
    CKeyboard* keyboard = m_App.GetKeyboard();
    if (keyboard && FAILED(keyboard->Poll())) return E_FAIL;
    m_App.m_pInput->SwitchKeyboardLayoutWhenAsked();
    m_App.UpdateJoystick();
    m_App.GetHandlers().GetItemOperationQueues().RunDelayedItemOperations();
    // The key is read as held, not as pressed, so the cooldown is what keeps a held F12 from
    // saving a shot in every frame.
    if (m_App.m_bHasFocus && g_fScreenshotCooldown < 0.0f && keyboard && keyboard->IsKeyDown(DIK_F12) &&
        MayTakeScreenshot(m_App.GetGameState()))
    {
        SaveScreenshot(Device(), m_App.GetBackBufferDesc(), m_App.GetMessageList());
        // Set even when SaveScreenshot found no number, so a held key does not repeat the search
        // each frame.
        g_fScreenshotCooldown = kScreenshotCooldownSeconds;
    }
    TickInterface();
    ReportMemoryWhenAsked();

    // The state is read afresh here, so a change made by the steps above already decides this
    // frame's work.
    switch (m_App.GetGameState())
    {
    case GAME_STATE_INTRO:
        // Without an overlay this case does nothing; the move to the select screen hangs on the
        // overlay running out.
        if (IFadingOverlay* overlay = m_App.GetFadingOverlay())
        {
            overlay->TickElapsed(elapsed);
            if (overlay->IsFinished())
            {
                m_App.DeleteFadingOverlay();
                m_App.ChangeGameState(GAME_STATE_SELECT);
                if (m_App.m_pInterface) m_App.m_pInterface->RestoreSelectWindow();
            }
        }
        break;
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
        TickMenuWorld(elapsed);
        break;
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
        UpdateField(elapsed);
        break;
    case GAME_STATE_CITY:
        TickCityWorld(elapsed);
        break;
    case GAME_STATE_QUIT:
        // The overlay counts only in the closing sequence, where entering the quit state creates
        // it. Once it has finished, the state becomes close, and the next FrameMove returns
        // E_FAIL.
        if (IFadingOverlay* overlay = m_App.GetFadingOverlay(); m_App.IsClosingSequence() && overlay)
        {
            overlay->TickElapsed(elapsed);
            if (overlay->IsFinished())
            {
                m_App.DeleteFadingOverlay();
                m_App.ChangeGameState(GAME_STATE_CLOSE);
            }
        }
        break;
    case GAME_STATE_FINALE:
    {
        if (!g_pMyGear) return E_FAIL;
        // Set before the handler runs, because entering the quit state reads this flag to decide
        // whether to create the closing overlay.
        m_App.m_bClosingSequence = TRUE;
        // As if the field server had confirmed the game end of the own craft.
        const uint16_t index = g_pMyGear->Pilot().ClientIndex();
        // The index goes low byte first: 0x1234 becomes 0x34, 0x12.
        const uint8_t body[2] = {static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8)};
        m_App.GetHandlers().GameStart().FieldSocketCharacterGameendOK(WM_FIELD_SOCKET_NOTIFY, body);
        break;
    }
    case GAME_STATE_CLOSE:
        return E_FAIL;
    default:
        break;
    }
    // Ticked after the switch, so a fade started by a state change above already advances in this
    // frame.
    m_App.TickScreenFade(elapsed);
    m_App.GetHandlers().TickRequestWaitMark(elapsed);
    return S_OK;
}

void CClientApplication::OnIdleTick()
{
    FrameTimer(TIMER_GETAPPTIME);
    const float elapsed = FrameTimer(TIMER_GETELAPSEDTIME);
    if (elapsed == 0.0f && m_bFrameMoving) return;
    // Timed effects keep running while nothing is drawn.
    if ((m_nGameState == GAME_STATE_FIELD || m_nGameState == GAME_STATE_SHOP) && g_pMyGear)
        g_pMyGear->GetTimerList().Tick(elapsed);
}

void CClientApplication::OnFramePresented()
{
    if (!startup_timing::Waiting()) return;
    // Drawn with its pilot: a slot filled and the selected pilot's record no longer awaited.
    const ISelectWindow* select = m_nGameState == GAME_STATE_SELECT ? faces::SelectWindow() : nullptr;
    // Slot 0 is a valid slot, hence the test for zero or more. Outside the select state the
    // pointer is null and false is reported.
    startup_timing::NoteFramePresented(select && select->FindFirstOccupiedSlot() >= 0 &&
                                       GetHandlers().CanSendRequest() == 1);
}

// The keyboard stays blocked until OnDeviceUsable lifts it. Losing the device while the server
// shutdown countdown runs ends in FatalExit.
void CClientApplication::OnDeviceLost()
{
    if (CKeyboard* keyboard = GetKeyboard()) keyboard->SetBlocked(TRUE);
    if (m_bServerShutdownCountdown) FatalExit("结束服务器连接,游戏即将终止");
}

void CClientApplication::OnDeviceUsable()
{
    if (CKeyboard* keyboard = GetKeyboard()) keyboard->SetBlocked(FALSE);
}

// The application's own names for what its frame does.

HRESULT CClientApplication::FrameMove()
{
    return m_pFrame->FrameMove();
}

HRESULT CClientApplication::Render()
{
    return m_pFrame->Render();
}
