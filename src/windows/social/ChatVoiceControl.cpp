// The chat window's voice-call control: the panel it owns does the work; the chat window is where
// the handlers, the chat menu and the HUD reach it.
#include "windows/social/ChatWindow.h"
#include "windows/social/VoiceOptionsPanel.h"

// Passes each voice-call request on to the panel held in m_pVoiceOptions and hands back the
// panel's result unchanged, so no call state is kept on this side. The chat window's constructor
// makes the panel, and these methods use it without a null check, so it has to live as long as
// they can be called.
int CChatWindow::VoiceOptionsProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return m_pVoiceOptions->WndProc(msg, wParam, lParam);
}

void CChatWindow::RenderVoiceOptions()
{
    m_pVoiceOptions->Render();
}

void CChatWindow::SetVoiceMode(int mode)
{
    m_pVoiceOptions->SetVoiceMode(mode);
}

int CChatWindow::GetVoiceMode() const
{
    return m_pVoiceOptions->GetVoiceMode();
}

void CChatWindow::ShowVoiceOptions(int open)
{
    m_pVoiceOptions->ShowVoiceOptions(open);
}

void CChatWindow::UpdateVolumeThumb()
{
    m_pVoiceOptions->UpdateVolumeThumb();
}

void CChatWindow::SetVoiceVolumeThrottled(int volume)
{
    m_pVoiceOptions->SetVoiceVolumeThrottled(volume);
}

int CChatWindow::CheckOtherCallActive(int kind)
{
    return m_pVoiceOptions->CheckOtherCallActive(kind);
}

void CChatWindow::OnFormationCallButton()
{
    m_pVoiceOptions->OnFormationCallButton();
}

void CChatWindow::OnGuildCallButton()
{
    m_pVoiceOptions->OnGuildCallButton();
}

void CChatWindow::InviteOneToOneCall()
{
    // The chat window lends its own input line here, so the panel works with what m_szInput holds
    // at the moment of the call.
    m_pVoiceOptions->InviteOneToOneCall(m_szInput);
}

void CChatWindow::EndOneToOneCall()
{
    m_pVoiceOptions->EndOneToOneCall();
}

int CChatWindow::EndFormationCall()
{
    return m_pVoiceOptions->EndFormationCall();
}

int CChatWindow::EndGuildCall()
{
    return m_pVoiceOptions->EndGuildCall();
}
