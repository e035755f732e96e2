#pragma once
// The character select and creation screen.
// Least form until the select screen is built: the creation screen's name field, the account's
// pilots that the login handlers hand over, the carousel's slot operations, and what the
// interface asks of it recorded.

#include "net/CharacterInfo.h"
#include "ui/MessageBoxManager.h"
#include "ui/RecordedWindow.h"
#include "windows/select/CharacterCreateWindow.h"
#include "windows/select/SelectScene.h"

#include <cstring>
#include <memory>

class CCharacterSelectWindow;
inline CCharacterSelectWindow* g_pCharacterSelectWindow = nullptr;

constexpr int CREATE_NAME_SIZE = 260;
constexpr int SELECT_SLOT_COUNT = 3;

class CCharacterSelectWindow : public CRecordedWindow
{
public:
    CCharacterSelectWindow();
    ~CCharacterSelectWindow() override;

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
    std::unique_ptr<CCharacterCreateWindow> m_pCreateWindow;

    // The account's pilots: a summary and a full record per slot.
    CHARACTER_SUMMARY m_Summaries[SELECT_SLOT_COUNT] = {};
    CHARACTER_INFO m_Records[SELECT_SLOT_COUNT] = {};
    void SetSlot(int index, CHARACTER_SUMMARY summary);
    // Into the slot whose summary carries the record's character number; 0 when none does.
    int StoreCharacterInfo(CHARACTER_INFO character);
    // Zeroes the slot's record.
    void ClearSlot(int index);
    // The carousel's current index.
    int GetSelectedSlot() const;
    // -1 when there is none.
    int FindFirstOccupiedSlot() const;
    int FindFreeSlot() const;
    int CountOccupiedSlots() const;
    void SelectCarouselSlot(int index);
    // Zeroes the records and asks the field server for the selected pilot's record again.
    void RequestCharacter();
    // The deletion window's answer (0 closes it).
    void SetDeleteResult(int result) { m_nDeleteResult = result; }
    int m_nDeleteResult = -1;
    // The pulsing mark of a request awaiting its answer.
    void RenderWaitMark(float phase) { m_fLastWaitMarkPhase = phase; }
    float m_fLastWaitMarkPhase = -4.0f;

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
