/*
 * Carries out the services that need more than a stored value: binding, frame timing, text input,
 * sound, blending, projection and the own body condition. Construction binds the object to its
 * four interfaces and destruction releases them. Requests reach a sound manager, message list,
 * camera or device only if the test has supplied one; sounds and image sequences are recorded
 * whether or not anything plays them.
 */
#include "support/FakeAppServices.h"

#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/SoundManager.h"
#include "platform/Clock.h"
#include "platform/D3D9.h"
#include "platform/Window.h"
#include "ui/ImeContext.h"
#include "ui/MessageList.h"

#include <climits>
#include <cstring>

namespace
{
// Screen values of points far off the view stay within int.
int TruncateToInt(double value)
{
    // Written as a negated test so that NaN also ends here; casting NaN or an out-of-range double
    // to int is undefined.
    if (!(value > INT_MIN)) return INT_MIN;
    if (!(value < INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}
} // namespace

CFakeAppServices::CFakeAppServices()
{
    faces::Bind(static_cast<IUiServices&>(*this));
    faces::Bind(static_cast<IEngineServices&>(*this));
    faces::Bind(static_cast<IWorldServices&>(*this));
    faces::Bind(static_cast<IWindowServices&>(*this));
}

CFakeAppServices::~CFakeAppServices()
{
    // Released in the reverse order of binding.
    faces::Unbind(static_cast<IWindowServices&>(*this));
    faces::Unbind(static_cast<IWorldServices&>(*this));
    faces::Unbind(static_cast<IEngineServices&>(*this));
    faces::Unbind(static_cast<IUiServices&>(*this));
    // The global is cleared only while it still holds this fake's device, so a device set by other
    // code since then stays.
    if (g_pD3DDevice == m_pDevice) g_pD3DDevice = nullptr;
}

void CFakeAppServices::UpdateFrameTime()
{
    const DWORD clock = timeGetTime();
    m_dwLastFrameTime = clock;
    // The first frame, and a wrapped clock, measure nothing.
    m_fElapsed = m_dwLastClock != 0 && clock >= m_dwLastClock ? (clock - m_dwLastClock) * 0.001f : 0.0f;
    // Stored even when nothing was measured, so the next frame counts from here: clocks 1000 and
    // then 1016 give 0.016 seconds.
    m_dwLastClock = clock;
}

void CFakeAppServices::StepFrame(DWORD ms)
{
    // The clock must move before the measurement, or the step would show up one frame late.
    orv::AdvanceClock(ms);
    UpdateFrameTime();
}

void CFakeAppServices::GetDefaultOptions(int32_t* table) const
{
    SetDefaultGameOptions(table, static_cast<float>(m_nBackBufferWidth), static_cast<float>(m_nBackBufferHeight));
}

void CFakeAppServices::SetTextInputActive(BOOL on, BOOL apply)
{
    m_bTextInputActive = on;
    // The flag changes on each call but the input method only follows on request, so the two can
    // differ.
    if (apply) m_TextInput.EnableIme(on);
}

void CFakeAppServices::AppClearChatInput()
{
    if (!g_ImeContext.m_strTypedText.empty() || !g_ImeContext.m_strComposition.empty())
        g_ImeContext.CancelComposition(orv::GetMainWindow());
    std::memset(m_TextInput.m_szBuffer, 0, sizeof(m_TextInput.m_szBuffer));
    std::memset(m_TextInput.m_szChatText, 0, sizeof(m_TextInput.m_szChatText));
    m_TextInput.m_nLength = 0;
    m_TextInput.m_nInputWord2 = 0;
    g_ImeContext.ClearAll();
}

void CFakeAppServices::AppPlaySoundData(int32_t number, const BYTE* wave, DWORD size)
{
    // Noted before the manager is looked at, so a test without sound still sees the request.
    playedSounds.push_back(number);
    if (m_pSoundManager) m_pSoundManager->PlaySoundData(number, wave, size, D3DVECTOR{}, FALSE);
}

void CFakeAppServices::AppStopSound(int32_t number)
{
    if (m_pSoundManager) m_pSoundManager->StopSound(number);
}

void CFakeAppServices::AppReleaseSound(int32_t number)
{
    if (m_pSoundManager) m_pSoundManager->ReleaseSound(number);
}

void CFakeAppServices::SetAppImeLanguageName(const char* name, int length)
{
    // The name is taken by its length; a null name or a length of zero or less gives an empty
    // string.
    imeLanguageName.assign(name ? name : "", name && length > 0 ? static_cast<size_t>(length) : 0);
}

void CFakeAppServices::AppSetAlphaBlendStates(DWORD alpha)
{
    if (!m_pDevice) return;
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    // The texture's alpha is multiplied by the factor's top byte: alpha 128 gives 0x80FFFFFF. Only
    // the low eight bits count, so 256 acts as 0.
    m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, ((alpha & 0xFF) << 24) | 0x00FFFFFF);
}

void CFakeAppServices::AppPlaySoundByName(const char* name, float x, float y, float z, bool positioned)
{
    playedSoundNames.push_back(name ? name : "");
    if (m_pSoundManager) m_pSoundManager->PlaySoundByName(name, D3DVECTOR{x, y, z}, positioned ? TRUE : FALSE);
}

void CFakeAppServices::AppWorldToScreen(float x, float y, float z, int& screenX, int& screenY, int& screenZ)
{
    // Zeroed first, so the early returns leave defined values.
    screenX = screenY = screenZ = 0;
    if (!m_pCamera) return;
    D3DXMATRIX viewProj;
    D3DXMatrixMultiply(&viewProj, &m_pCamera->m_D3DCamera.GetViewMatrix(), &m_pCamera->m_D3DCamera.GetProjMatrix());
    const D3DXVECTOR3 point(x, y, z);
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &point, &viewProj);
    screenZ = TruncateToInt(clip.w);
    // A point in the eye's plane has no place on the screen.
    if (clip.w == 0.0f) return;
    const double w = clip.w;
    // Clip x from -w to w maps to 0 up to the width, and y is flipped: on 800 x 600, x = 0, y =
    // 10, w = 10 gives (400, 0).
    screenX = TruncateToInt((clip.x + w) * 0.5 * m_nBackBufferWidth / w);
    screenY = TruncateToInt((w - clip.y) * 0.5 * m_nBackBufferHeight / w);
}

void CFakeAppServices::AppAddMessage(const char* text, uint32_t colour, int kind)
{
    if (m_pMessageList) m_pMessageList->AddMessage(text, colour, kind);
}

int CFakeAppServices::GetAppOption(int index)
{
    if (g_pGameOptionTable == nullptr || index < 0 || index >= GAME_OPTION_SWITCH_COUNT) return 0;
    return g_pGameOptionTable[index];
}

void CFakeAppServices::SetAppShutdownCountdown(bool running, float seconds)
{
    m_bShutdownCountdown = running ? TRUE : FALSE;
    m_fShutdownSeconds = seconds;
}

int CFakeAppServices::AppStartImageSequence(const char* archiveName, uint8_t, int32_t, int32_t)
{
    imageSequences.push_back(archiveName ? archiveName : "");
    return 0;
}

void CFakeAppServices::AppSendChangeBodyCondition(uint32_t low, uint32_t high, int on)
{
    const uint64_t wanted = uint64_t{high} << 32 | low;
    uint64_t& current = ownCondition;
    // Only bits that really change: with 0110 current, switching 0011 on adds 0001, and switching
    // it off removes 0010.
    const uint64_t changing = on ? wanted & ~current : wanted & current;
    if (changing == 0) return;
    current = on ? current | changing : current & ~changing;
    // Called after ownCondition is updated, so an override that reads it sees the new bits.
    ShowOwnCraftCondition(static_cast<uint32_t>(changing), static_cast<uint32_t>(changing >> 32), on);
}
