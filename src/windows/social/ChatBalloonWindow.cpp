#include "windows/social/ChatBalloonWindow.h"

#include "core/GbkText.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
constexpr DWORD kBalloonColour = 0xFEFEFE;
constexpr int kRegionLineKind = 2;
constexpr size_t kSpeakerNameSize = 20;
} // namespace

CChatBalloonWindow::CChatBalloonWindow(IChatWindowHost* host) : m_pHost(host ? host : &GetClientChatWindowHost()) {}

void CChatBalloonWindow::AddBalloon(const char* name, const char* text, int length)
{
    if (!name || !text || length < 0) return;
    char speaker[kSpeakerNameSize + 1];
    CopyGbkText(speaker, sizeof(speaker), std::string_view(name, strnlen(name, kSpeakerNameSize)));
    const std::string_view said(text, strnlen(text, static_cast<size_t>(length)));
    // The line is cut on a whole character when the text would pass its buffer.
    const std::string line = "[" + std::string(speaker) + "]:" + std::string(said);
    CopyGbkText(m_szLastLine, sizeof(m_szLastLine), line);
    m_pHost->AddSystemLine(m_szLastLine, kBalloonColour, kRegionLineKind);
    // A new line from the same speaker replaces the balloon.
    std::erase_if(m_Balloons, [&](const BALLOON& balloon) { return balloon.Speaker == speaker; });
    m_Balloons.push_back({speaker, m_szLastLine, BALLOON_SECONDS});
}

void CChatBalloonWindow::Render()
{
    const float seconds = m_pHost->FrameSeconds();
    for (BALLOON& balloon : m_Balloons) balloon.Seconds -= seconds;
    std::erase_if(m_Balloons, [](const BALLOON& balloon) { return balloon.Seconds <= 0.0f; });
}
