#pragma once
// The character select and creation screen.
// Least form until the select screen is built: the creation screen's name field, and what the
// interface asks of it recorded.

#include "ui/MessageBoxManager.h"
#include "ui/RecordedWindow.h"
#include "windows/select/SelectScene.h"

#include <cstring>
#include <memory>

class CCharacterSelectWindow;
inline CCharacterSelectWindow* g_pCharacterSelectWindow = nullptr;

constexpr int CREATE_NAME_SIZE = 260;

class CCharacterSelectWindow : public CRecordedWindow
{
public:
    CCharacterSelectWindow() { g_pCharacterSelectWindow = this; }
    ~CCharacterSelectWindow() override
    {
        if (g_pCharacterSelectWindow == this) g_pCharacterSelectWindow = nullptr;
    }

    // The pilot name typed on the creation screen, and its length + 1 (0 while empty).
    char m_szCreateName[CREATE_NAME_SIZE] = {};
    int m_nCreateNameLength = 0;

    // The message boxes open over the select screen.
    CMessageBoxManager m_MessageBoxManager;

    // Sends the skip of the tutorial that an image sequence asked for (least form: counts).
    void SkipTutorial() { ++m_nTutorialSkips; }
    int m_nTutorialSkips = 0;

    // The carousel; null until the window has made it.
    std::unique_ptr<CSelectScene> m_pSelectScene;

    // Application services.
    // Places the background strip of one input-method candidate line (least form: keeps the last).
    void SetGaugePosition(int x, int y, int width, int shown)
    {
        ++m_nGaugePlacements;
        m_LastGauge = {x, y, width, shown};
    }
    struct GAUGE_PLACEMENT
    {
        int x, y, width, shown;
    };
    GAUGE_PLACEMENT m_LastGauge{};
    int m_nGaugePlacements = 0;
};
