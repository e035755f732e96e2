#pragma once
// Base of the least forms of windows not built yet: a window that does nothing but record what
// the interface asked of it, and answers messages as a test sets it to.

#include "ui/UIWindow.h"

#include <map>
#include <string>

class CRecordedWindow : public CUIWindow
{
public:
    HRESULT InitDeviceObjects() override
    {
        ++m_nInits;
        return S_OK;
    }
    HRESULT RestoreDeviceObjects() override
    {
        ++m_nRestores;
        return S_OK;
    }
    HRESULT InvalidateDeviceObjects() override
    {
        ++m_nInvalidates;
        return S_OK;
    }
    HRESULT DeleteDeviceObjects() override
    {
        ++m_nDeletes;
        return S_OK;
    }
    void Render() override { ++m_nRenders; }
    void Tick() override { ++m_nTicks; }
    int WndProc(UINT msg, WPARAM, LPARAM) override
    {
        ++m_nMessages;
        m_nLastMessage = msg;
        return m_nWndProcResult;
    }

    // Shown windows take part in the passes that ask for it.
    BOOL IsShown() const { return m_bShown; }
    BOOL m_bShown = TRUE;

    // Other calls of the least form, counted by name.
    void Record(const char* call) { ++m_Calls[call]; }
    int Calls(const char* call) const
    {
        const auto found = m_Calls.find(call);
        return found == m_Calls.end() ? 0 : found->second;
    }
    std::map<std::string, int> m_Calls;

    int m_nWndProcResult = UI_MESSAGE_NOT_CONSUMED;
    int m_nInits = 0, m_nRestores = 0, m_nInvalidates = 0, m_nDeletes = 0;
    int m_nRenders = 0, m_nTicks = 0, m_nMessages = 0;
    UINT m_nLastMessage = 0;
};
