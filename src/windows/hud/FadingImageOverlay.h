#pragma once
// The transition overlay shown between screens (start-up, closing sequence), of one kind and
// lasting a number of seconds.
// Least form until the in-game interface is built: it draws nothing and finishes on time.

#include "engine/SceneNode.h"
#include "platform/Types.h"

class CFadingImageOverlay : public CSceneNode
{
public:
    CFadingImageOverlay(int kind, float seconds, int flag)
        : m_nKind(kind), m_fDuration(seconds), m_nFlag(flag)
    {
    }

    void TickElapsed(float elapsed)
    {
        if (!m_bRunning) return;
        m_fTime += elapsed;
        if (m_fTime >= m_fDuration)
        {
            m_bRunning = FALSE;
            m_bDone = TRUE;
        }
    }
    // 1 when the message was consumed.
    int WndProc(UINT, WPARAM, LPARAM) { return 0; }
    bool IsFinished() const { return !m_bRunning && m_bDone; }
    int GetKind() const { return m_nKind; }

    BOOL m_bRunning = TRUE;
    BOOL m_bDone = FALSE;

private:
    int m_nKind;
    float m_fDuration;
    int m_nFlag;
    float m_fTime = 0.0f;
};
