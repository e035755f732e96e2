#pragma once
// The announcer: the operator's messages, guides and war announcements.
// Least form until its window is built: it records what the interface asks of it.

#include "ui/RecordedWindow.h"

class COperatorWindow : public CRecordedWindow
{
public:
    // Shows an operator message of a kind; kind 0 clears it.
    void ShowOperator(int on, int kind, int data)
    {
        m_nShownOn = on;
        m_nShownKind = kind;
        m_nShownData = data;
    }
    // The per-frame step of the game state.
    void TickState(int state)
    {
        ++m_nStateTicks;
        m_nLastState = state;
    }
    // The guide and the talk window, drawn with the layered windows.
    void RenderGuide() { ++m_nGuideRenders; }
    void RenderTalk() { ++m_nTalkRenders; }
    void SetEnabled(int on) { m_bEnabled = on; }
    // Ends the operator message once its voice-over has finished.
    void EndVoice() { ++m_nVoiceEnds; }
    int HasWarRecords() const { return m_bWarRecords; }
    // Announcer entries wait in its queue.
    bool HasQueuedMessages() const { return m_nQueuedMessages > 0; }
    int m_nQueuedMessages = 0;

    int m_nShownOn = 0, m_nShownKind = -1, m_nShownData = 0;
    int m_nStateTicks = 0, m_nLastState = 0;
    int m_nGuideRenders = 0, m_nTalkRenders = 0;
    int m_bEnabled = 1, m_nVoiceEnds = 0, m_bWarRecords = 0;
};
