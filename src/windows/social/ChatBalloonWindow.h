#pragma once
// The chat balloons over the pilots who speak nearby: each region line goes to the chat as
// "[name]:text" and stays the speaker's balloon for five seconds.

#include "faces/SocialWindows.h"

#include <string>
#include <vector>

class IChatWindowHost;

class CChatBalloonWindow : public IChatBalloonWindow
{
public:
    static constexpr int LINE_SIZE = 1024;
    static constexpr float BALLOON_SECONDS = 5.0f;

    struct BALLOON
    {
        std::string Speaker;
        std::string Text;
        float Seconds = 0.0f;
    };

    // A null host is the running client's.
    explicit CChatBalloonWindow(IChatWindowHost* host = nullptr);

    void Render() override;
    void DrawFrame(int, int, int, int) override {}
    void AddBalloon(const char* name, const char* text, int length) override;

    const char* GetLastBalloonText() const { return m_szLastLine; }
    const std::vector<BALLOON>& GetBalloons() const { return m_Balloons; }

private:
    IChatWindowHost* m_pHost;
    char m_szLastLine[LINE_SIZE] = {};
    std::vector<BALLOON> m_Balloons;
};
