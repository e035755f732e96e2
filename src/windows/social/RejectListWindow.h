#pragma once
// The reject list page of the community window: the pilots whose whispers and requests the player
// refuses, with the date each was added; every window asks it whether a name is rejected.

#include "core/DateTime.h"
#include "faces/SocialWindows.h"
#include "windows/social/SocialListPage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class CEditBox;
class CUIWindow;
class IChatWindowHost;

class CRejectListWindow : public IRejectListWindow, public CSocialListPage
{
public:
    static constexpr int ROWS = 9;
    static constexpr int NAME_SIZE = 20;

    struct REJECT_ENTRY
    {
        std::string Name;
        CDateTime Date;
    };

    // A null host is the running client's.
    explicit CRejectListWindow(IChatWindowHost* host = nullptr);
    ~CRejectListWindow() override;

    void AddEntry(std::string name, const CDateTime& date) override;
    // The first entry of that name, ignoring case; the scroll range keeps the old count.
    void RemoveEntry(const std::string& name) override;
    bool Contains(const char* name) const override;
    void DeleteSelected() override { SendDeleteSelected(); }

    // The page's controls with the name box.
    void InitDeviceObjects(const CUIWindow& archiveOwner);
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    void DeleteDeviceObjects();
    void UpdateLayout(int x, int y);
    // The name box gives up the keyboard; it keeps its text.
    void EndTextEntry();
    // The name box's caret.
    void Tick();
    void RenderPage(int x, int y);
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The add button: the typed name, refused when empty.
    void SendAddFromNameBox();
    void SendDeleteSelected();

    size_t GetEntryCount() const { return m_Entries.size(); }
    const REJECT_ENTRY& GetEntry(size_t index) const { return m_Entries[index]; }
    int GetScrollRange() const { return m_nScrollRange; }
    bool IsNameFocused() const;
    const char* GetNameText() const;

private:
    // The range keeps the count of the last insert, so a delete leaves the steps as they were.
    int ScrollSteps() const override { return std::max(0, m_nScrollRange - ROWS); }
    void OnAddClicked() override { SendAddFromNameBox(); }
    void OnDeleteClicked() override { SendDeleteSelected(); }

    std::vector<REJECT_ENTRY> m_Entries;
    int m_nScrollRange = 0;
    std::unique_ptr<CEditBox> m_pNameBox;
};
