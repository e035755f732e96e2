#pragma once
// The management menu of a city that guilds fight over: seven rows (a title and six topics) with
// their values. Every visitor sees the city's state; only the owning guild's master opens the
// setting boxes for the shop tax, the next defence war, the collected tax and the welcome text.

#include "faces/WarWindows.h"
#include "windows/war/WarWindowBase.h"

#include <string>
#include <vector>

class CWarTextLines;

class CCityWarManageWindow : public CWarFacedWindow<ICityWarManageWindow>
{
public:
    static constexpr int kNoRow = 100;

    CCityWarManageWindow();
    ~CCityWarManageWindow() override;

    HRESULT InitDeviceObjects() override;
    void Render() override;
    // Hover and the master's clicks; never consumes.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetOccupyInfo(const CITYWAR_OCCUPY_INFO& info) override;
    CDateTime GetEarliestDefence() const override { return m_EarliestDefence; }

    int IsMaster() const;
    int IsMember() const;
    int GetHoveredRow() const { return m_nHoveredRow; }
    const std::string& GetGuildLine() const { return m_strGuild; }
    const std::vector<std::string>& GetValues() const { return m_Values; }
    // The texts drawn in the last pass, in order.
    const std::vector<std::string>& ShownTexts() const;

private:
    int RowAt(int x, int y) const;

    CWarTextLines* m_pText;
    int m_nHoveredRow = kNoRow;
    std::vector<std::string> m_Labels, m_Values;
    std::vector<uint16_t> m_FreeCities, m_OccupiedCities;
    std::string m_strGuild = "NPC";
    uint32_t m_nOwner = 0, m_nGuild = 0;
    CDateTime m_EarliestDefence{};
};
