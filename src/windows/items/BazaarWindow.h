#pragma once
// The personal-shop windows: the owner's window of a running shop and the window of a shop that
// the pilot visits.
// Least forms until the shop windows are built: they record what the interface asks of them.

#include "ui/RecordedWindow.h"

#include <cstdint>

// The two kinds of personal shop, and the parameter of the shop skill that opens each.
constexpr int BAZAAR_TYPE_SELL = 1;
constexpr int BAZAAR_TYPE_BUY = 2;
constexpr uint8_t BAZAAR_SKILL_PARAM_SELL = 163;
constexpr uint8_t BAZAAR_SKILL_PARAM_BUY = 164;
class CBazaarWindow : public CRecordedWindow
{
public:
    // Asks the window to be left; the visitor's window then asks the interface to close it.
    virtual void Leave() { Record("Leave"); }
    // The list of a visited shop arrived again.
    void RefreshItemList() { Record("RefreshItemList"); }
    // The window wants to be closed; the interface's next tick closes it.
    BOOL m_bCloseRequested = FALSE;
    // Set while the item windows beside the shop take the messages the shop does not.
    BOOL m_bItemWindowFlag = FALSE;
};

class CBazaarOwnerWindow : public CBazaarWindow
{
public:
    // mode 1 sells, 2 buys.
    explicit CBazaarOwnerWindow(int mode) : m_nMode(mode) {}
    // The owner leaves only by ending the shop skill.
    void Leave() override { Record("Leave"); }
    int m_nMode;
};

class CBazaarVisitorWindow : public CBazaarWindow
{
public:
    // type 1 a sell shop, 2 a buy shop, of the craft with that client index.
    CBazaarVisitorWindow(int type, uint16_t clientIndex) : m_nType(type), m_nClientIndex(clientIndex) {}
    void Leave() override
    {
        Record("Leave");
        m_bCloseRequested = TRUE;
    }
    int m_nType;
    uint16_t m_nClientIndex;
};
