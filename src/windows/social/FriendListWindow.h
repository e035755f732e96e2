#pragma once
// The friend list page of the community window: the friends the IM server lists with their
// online states, refreshed every 5 seconds while the page shows, added, deleted and whispered to.

#include "faces/SocialWindows.h"
#include "windows/social/RejectListWindow.h"
#include "windows/social/SocialListPage.h"

#include <algorithm>
#include <string>
#include <vector>

class IChatWindowHost;

class CFriendListWindow : public IFriendListWindow, public CSocialListPage
{
public:
    static constexpr int ROWS = 13;
    static constexpr float REFRESH_SECONDS = 5.0f;
    static constexpr float FIRST_REFRESH_SECONDS = 2.0f;

    struct FRIEND_ENTRY
    {
        char Name[21] = {};
        uint32_t State = 0; // 1 online
    };

    // A null host is the running client's.
    explicit CFriendListWindow(IChatWindowHost* host = nullptr);
    ~CFriendListWindow() override;

    void AddFriend(const char (&name)[20], uint8_t state) override;
    void ClearFriends() override;
    void RemoveFriend(const char (&name)[20]) override;
    void SetFriendState(const char (&name)[20], uint8_t state) override;
    bool IsFriend(const char (&name)[20]) const override;
    void SetInserterName(const char* name) override;
    std::string GetInserterName() const override { return m_szInserter; }
    void ClearInserterName() override { m_szInserter[0] = '\0'; }
    // The confirmation of the delete question: the friend on the selected row, if any.
    void DeleteSelected() override;

    // Page operations of the community window.
    void OnPageSelected() { m_fRefreshSeconds = FIRST_REFRESH_SECONDS; }
    void Tick();
    void RenderPage(int x, int y);
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void AskAddFriend();
    void AskDeleteFriend();

    int GetWhisperRequest() const { return m_bWhisperRequest; }
    void ClearWhisperRequest() { m_bWhisperRequest = 0; }
    void RequestWhisper() { m_bWhisperRequest = 1; }
    size_t GetFriendCount() const { return m_Friends.size(); }
    const FRIEND_ENTRY& GetFriend(size_t index) const { return m_Friends[index]; }
    float GetRefreshSeconds() const { return m_fRefreshSeconds; }
    // The application's count of online friends who have the pilot as a friend too.
    uint32_t GetMutualFriendCount() const;
    // The font of the bonus line those friends give.
    const CTextureFont* GetBonusFont() const { return m_Fonts.empty() ? nullptr : m_Fonts[ROWS * 2].get(); }

private:
    const FRIEND_ENTRY* SelectedFriend() const;
    // The range follows the inserts only: a removal leaves the steps as they were.
    int ScrollSteps() const override { return std::max(0, m_nScrollRange - ROWS); }
    void OnAddClicked() override { AskAddFriend(); }
    void OnDeleteClicked() override { AskDeleteFriend(); }
    // The double click on an online friend opens a whisper to them.
    int WhisperToSelected();

    std::vector<FRIEND_ENTRY> m_Friends;
    int m_nScrollRange = 0;
    float m_fRefreshSeconds = REFRESH_SECONDS;
    int m_bWhisperRequest = 0;
    char m_szInserter[20] = {};
};
