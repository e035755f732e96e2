#pragma once
// The friend list page of the community window: the friends the IM server lists with their
// online states, refreshed every 5 seconds while the page shows, added, deleted and whispered to.

#include "faces/SocialWindows.h"
#include "windows/social/RejectListWindow.h"
#include "windows/social/SocialImages.h"
#include "windows/social/SocialScrollThumb.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class CTextureFont;
class CUIWindow;
class IChatWindowHost;

class CFriendListWindow : public IFriendListWindow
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
    void InitDeviceObjects(const CUIWindow& archiveOwner);
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    void DeleteDeviceObjects();
    void UpdateLayout(int x, int y);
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
    int GetSelected() const { return m_nSelected; }
    int GetScroll() const { return m_nScroll; }
    float GetRefreshSeconds() const { return m_fRefreshSeconds; }
    // The bonus line of the online mutual friends.
    void SetMutualFriendCount(int count) { m_nMutualFriends = count; }

private:
    const FRIEND_ENTRY* SelectedFriend() const;
    int RowAt(int px, int py) const;
    int ScrollSteps() const { return std::max(0, static_cast<int>(m_Friends.size()) - ROWS); }
    IChatWindowHost& Host() const { return *m_pHost; }

    IChatWindowHost* m_pHost;
    std::vector<FRIEND_ENTRY> m_Friends;
    int m_nSelected = -1;
    int m_nScroll = 0;
    float m_fRefreshSeconds = REFRESH_SECONDS;
    int m_bWhisperRequest = 0;
    char m_szInserter[20] = {};
    int m_nMutualFriends = 0;
    int m_nX = 0;
    int m_nY = 0;
    SOCIAL_BUTTON m_AddButton{{"Oapp3", "Oapp1", "Oapp0", "Oapp2"}};
    SOCIAL_BUTTON m_DeleteButton{{"ocancel3", "ocancel1", "ocancel0", "ocancel2"}};
    SOCIAL_SCROLL_THUMB m_Thumb;
    std::unique_ptr<CSocialImages> m_pImages;
    std::vector<std::unique_ptr<CTextureFont>> m_Fonts;
};
