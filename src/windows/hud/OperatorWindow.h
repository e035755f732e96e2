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
    void ShowMothershipNotice(uint8_t, int, int) override {}
    int GetStrategicPointCount() const override { return 0; }
    void GetStrategicPoint(int, uint16_t&, CDateTime&, uint16_t&) const override {}
};

