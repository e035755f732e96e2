#pragma once
// The announcer: the operator's messages, guides and war announcements.
// Stand-in until its window is built: it announces nothing and holds no entries.

#include "faces/HudWindows.h"
#include "windows/StandInWindow.h"

class COperatorWindow : public CStandInWindow<IOperatorWindow>
{
public:
    void ShowOperator(int, int, int) override {}
    void TickState(int) override {}
    void RenderGuide() override {}
    void RenderTalk() override {}
    void SetEnabled(int) override {}
    void EndVoice() override {}
    int HasWarRecords() const override { return 0; }
    bool HasQueuedMessages() const override { return false; }
};

// The notice pictures shown in the middle of the screen.
// Stand-in until its window is built: it shows nothing.
class CCenterNoticeImage : public CStandInWindow<ICenterNoticeImage>
{
};

// The character information window.
// Stand-in until its window is built: it shows nothing and has no selection.
class CCharacterInfoWindow : public CStandInWindow<ICharacterInfoWindow>
{
public:
    void EndShopSkill() override {}
    void ShowServerInfo(int32_t) override {}
    void ShowSkillIcons() override {}
    uint64_t GetSelectedItem() const override { return 0; }
    void ClearSelectedItem() override {}
    void UseSkill(int32_t) override {}
};
