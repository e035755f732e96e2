// The input the game states take after the interface: the flight, the city view and the name
// field of the creation screen.
#include "app/ClientInput.h"

#include "core/GbkText.h"
#include "engine/Camera.h"
#include "faces/SelectWindow.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImeContext.h"
#include "interface/Interface.h"
#include "ui/UIWindow.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"
#include "faces/MissionWindows.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearInput.h"
#include "world/Scene.h"

#include <cstring>
#include <string>
#include <string_view>

namespace
{
// Frames stalled this long leave the position to timer 1252.
constexpr DWORD kMoveFallbackAfterMs = 1000;
constexpr int kUnitStateObserving = 5;
constexpr int kTextOwnerCreateName = 4;
// A pilot name holds at most this many bytes (seven double-byte characters).
constexpr size_t kCreateNameMaxBytes = 14;
constexpr size_t kCreateNameLineMaxBytes = 15;
// An operator arms the deletion of a dropped item with the keypad's minus key.
constexpr WPARAM kAdminDeleteKey = VK_SUBTRACT;
// A Shift tap asks for the next input method once it is this old.
constexpr DWORD kLayoutSwitchDelayMs = 999;

// The longest start of `text` within `maxBytes` that splits no double-byte character.
size_t GbkPrefixLength(std::string_view text, size_t maxBytes)
{
    size_t pos = 0;
    while (pos < text.size())
    {
        const size_t size = GbkCharSize(text, pos);
        if (pos + size > maxBytes) break;
        pos += size;
    }
    return pos;
}

// The name's first line, at most `maxBytes` whole characters.
std::string_view FirstLine(std::string_view text, size_t maxBytes)
{
    text = text.substr(0, text.find_first_of("\r\n"));
    return text.substr(0, GbkPrefixLength(text, maxBytes));
}

bool IsCreateNameTextMessage(UINT msg)
{
    switch (msg)
    {
    case WM_INPUTLANGCHANGE:
    case WM_CHAR:
    case WM_IME_SETCONTEXT:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_NOTIFY:
        return true;
    default:
        return false;
    }
}

// The flight's keys go to the walking pilot in city mode, else to the own craft while the
// tutorial lets the world run, and to a running tutorial as well.
void PassToWorld(BOOL cityMode, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    if (cityMode)
    {
        if (g_pCityPilot) g_pCityPilot->OnWindowMessage(msg, wParam, lParam);
    }
    else if (!tutorial || !tutorial->IsRunning() || tutorial->IsWorldReleased())
    {
        if (g_pMyGear) g_pMyGear->OnCommandKey(msg, wParam, lParam);
    }
    if (tutorial && tutorial->IsLessonRunning()) tutorial->WndProc(msg, wParam, lParam);
}
} // namespace

int CClientInput::OnFieldInput(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == TIMER_MOVE_FALLBACK && m_App.IsFrameStalled(kMoveFallbackAfterMs))
        m_App.SendMove(0);

    if (msg == WM_KEYDOWN && wParam == kAdminDeleteKey && g_pMyGear &&
        (g_pMyGear->Pilot().Race() & RACE_PRIVILEGED) != 0)
        m_bAdminDeleteArmed = TRUE;
    else if (msg == WM_LBUTTONUP && m_bAdminDeleteArmed)
    {
        m_bAdminDeleteArmed = FALSE;
        if (CScene* scene = m_App.m_pScene)
            scene->SendAdminDeleteItemAt(static_cast<float>(GET_X_LPARAM(lParam)),
                                         static_cast<float>(GET_Y_LPARAM(lParam)));
    }

    if (msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && m_bTextInputActive &&
        m_TextInput.GetBuffer()[0] == '"')
        RecallWhisperTarget(wParam == VK_UP);

    if (msg == WM_MOUSEWHEEL && !m_App.IsCityMode() && g_pCamera &&
        (g_pCamera->m_bMouseLook || (g_pMyGear && g_pMyGear->GetUnitState() == kUnitStateObserving)))
        g_pCamera->Zoom(static_cast<int>(static_cast<int32_t>(wParam)));

    // Escape skips an event cinema before the craft sees the key.
    if (msg == WM_KEYDOWN && wParam == VK_ESCAPE && !m_App.IsCityMode() && g_pMyGear &&
        g_pMyGear->Cinema().SkipEventCinema())
        return UI_MESSAGE_CONSUMED;

    PassToWorld(m_App.IsCityMode(), msg, wParam, lParam);
    return UI_MESSAGE_NOT_CONSUMED;
}

int CClientInput::OnCityInput(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const CInterface* face = m_App.m_pInterface;
    const BOOL buildingOpen = face && face->IsInBuilding();
    const POINT pointer{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The drag and the wheel move the city's own view. The walking pilot sees them too but is not
    // moved in this state and turns no view here; on foot on the square (the field state) it alone
    // turns the camera.
    switch (msg)
    {
    case WM_RBUTTONDOWN:
        m_ptCityDrag = pointer;
        m_bCityDragging = TRUE;
        break;
    case WM_RBUTTONUP:
        m_bCityDragging = FALSE;
        break;
    case WM_MOUSEMOVE:
        if (m_bCityDragging && !buildingOpen && g_pCamera)
        {
            g_pCamera->RotateSelectScreenCamera(pointer.x - m_ptCityDrag.x, pointer.y - m_ptCityDrag.y);
            m_ptCityDrag = pointer;
        }
        break;
    case WM_MOUSEWHEEL:
        if (!buildingOpen && g_pCamera)
            g_pCamera->MoveSelectScreenCamera(static_cast<int>(static_cast<int32_t>(wParam)));
        break;
    default:
        break;
    }
    PassToWorld(m_App.IsCityMode(), msg, wParam, lParam);
    return UI_MESSAGE_NOT_CONSUMED;
}

int CClientInput::OnCreateNameInput(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_KEYDOWN) return m_TextInput.OnImeCommand(m_App.GetWindow(), msg, wParam, lParam);
    if (msg == WM_IME_STARTCOMPOSITION)
    {
        g_ImeContext.m_bComposing = TRUE;
        return UI_MESSAGE_CONSUMED;
    }
    if (!IsCreateNameTextMessage(msg)) return UI_MESSAGE_NOT_CONSUMED;

    g_nTextInputOwner = kTextOwnerCreateName;
    const int handled = m_TextInput.OnWindowMessage(m_App.GetWindow(), msg, wParam, lParam);

    // The name is kept within its limit by cutting the texts themselves, whole characters only:
    // first the composition under way, then the finished text. Injected keys would not do it here:
    // a Space key makes no character on this platform (only Backspace, Tab, Enter, Escape and Ctrl
    // with a letter do; typed text comes from the desktop's text input), so it would cut nothing,
    // and a posted key never reaches the desktop's input method, which holds the composition, so a
    // Backspace would take a finished letter instead of the composed one.
    std::string& result = g_ImeContext.m_strTypedText;
    std::string& composition = g_ImeContext.m_strComposition;
    result.resize(GbkPrefixLength(result, kCreateNameMaxBytes));
    composition.resize(GbkPrefixLength(composition, kCreateNameMaxBytes - result.size()));
    const std::string visibleName = result + composition;

    if (ISelectWindow* select = faces::SelectWindow())
        select->SetCreateName(FirstLine(visibleName, kCreateNameLineMaxBytes));
    return handled == UI_MESSAGE_CONSUMED ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

void CClientInput::RecallWhisperTarget(bool next)
{
    if (!g_pMyGear) return;
    CMyGear& gear = *g_pMyGear;
    const int cursor = gear.Input().RecentWhisperCursor();
    int slot;
    if (cursor >= RECENT_WHISPER_COUNT)
        // No partner shown yet: the ring is entered at its first slot going up, at its last going down.
        slot = next ? 0 : RECENT_WHISPER_COUNT - 1;
    else
        slot = (cursor + (next ? 1 : RECENT_WHISPER_COUNT - 1)) % RECENT_WHISPER_COUNT;

    const char* name = gear.Input().RecentWhisperNames()[slot];
    const std::string_view partner(name, strnlen(name, RECENT_WHISPER_NAME_SIZE));
    if (partner.empty()) return;
    gear.Input().RecentWhisperCursor() = static_cast<BYTE>(slot);
    m_TextInput.m_nLength =
        IChatWindow::BuildWhisperPrefix(partner, m_TextInput.GetBuffer(), TEXT_INPUT_BUFFER_SIZE);
}

void CClientInput::SwitchKeyboardLayoutWhenAsked()
{
    const DWORD tapTime = g_ImeContext.GetShiftTapTime();
    if (tapTime != 0 && timeGetTime() - tapTime > kLayoutSwitchDelayMs) m_TextInput.NextKeyboardLayout();
}

void CClientInput::SetTextInputActive(BOOL on, BOOL apply)
{
    m_bTextInputActive = on;
    if (apply) m_TextInput.EnableIme(on);
}

// The application's own names for what its input does.

void CClientApplication::SetTextInputActive(BOOL on, BOOL apply)
{
    m_pInput->SetTextInputActive(on, apply);
}

BOOL CClientApplication::IsTextInputActive() const
{
    return m_pInput->IsTextInputActive();
}

CTextInput& CClientApplication::GetTextInput()
{
    return m_pInput->GetTextInput();
}

CKeyboard* CClientApplication::GetKeyboard() const
{
    return m_pInput->GetKeyboard();
}
