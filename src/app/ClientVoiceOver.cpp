// Operator speech: a voice-over asked for by the tutorial and the announcer, played from the
// sound folder by the frame update, with a second name for when the first file is missing.
#include "app/ClientApplication.h"

#include "core/GbkText.h"

#include "engine/SoundManager.h"
#include "interface/Interface.h"

#include <cstring>

namespace
{
// The operator message that ends together with its speech.
constexpr const char* kOperatorVoice = "py_ctm_llpx1";

bool HasVoiceName(const char* name)
{
    return name != nullptr && name[0] != '\0' && name[1] != '\0';
}

} // namespace

void CClientApplication::RequestVoiceOver(const char* name, const char* fallback)
{
    if (!HasVoiceName(name)) return;
    CopyGbkText(m_szVoiceOver, sizeof(m_szVoiceOver), name);
    CopyGbkText(m_szVoiceOverFallback, sizeof(m_szVoiceOverFallback), fallback ? fallback : "");
}

void CClientApplication::UpdateVoiceOver()
{
    if (m_nGameState == GAME_STATE_LOADING || IsMapLoadRunning() || !m_pSoundManager) return;
    if (!HasVoiceName(m_szVoiceOver)) return;
    if (m_pSoundManager->PlayVoice(m_szVoiceOver) || !HasVoiceName(m_szVoiceOverFallback)) return;
    // The fallback takes the missing name's place: asking for the missing file again on the next
    // frame would stop the fallback that has just started.
    CopyGbkText(m_szVoiceOver, sizeof(m_szVoiceOver), m_szVoiceOverFallback);
    m_szVoiceOverFallback[0] = '\0';
    m_pSoundManager->PlayVoice(m_szVoiceOver);
}

void CClientApplication::OnVoiceOverEnded()
{
    if (std::strcmp(m_szVoiceOver, kOperatorVoice) == 0 && m_pInterface) m_pInterface->OnTutorialGuideDone();
    m_szVoiceOver[0] = '\0';
    m_szVoiceOverFallback[0] = '\0';
    if (m_pSoundManager) m_pSoundManager->StopVoice();
}

void CClientApplication::StopVoiceOver()
{
    m_szVoiceOver[0] = '\0';
    m_szVoiceOverFallback[0] = '\0';
    if (m_pSoundManager) m_pSoundManager->StopVoice();
}
