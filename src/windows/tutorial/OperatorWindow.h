#pragma once
// The announcer: a voice and a talk box that tell the pilot about war events, mission completion
// and server notices, and the host of the tutorial guide. It owns the announcer's archive
// "operator.tex", the talk box and the guide box, and keeps the active strategic points.

#include "core/DateTime.h"
#include "faces/MissionWindows.h"
#include "ui/UIWindow.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CGameData;
class COperatorTalkWindow;
class CTutorialGuide;

class COperatorWindow : public CUIWindow, public IOperatorWindow
{
public:
    enum MODE_BIT
    {
        MODE_GUIDE = 0,
        MODE_TALK = 1
    };
    static constexpr size_t VOICE_SIZE = 64;
    static constexpr size_t NOTICE_TEXT_SIZE = 1020;

    struct STRATEGIC_POINT
    {
        uint16_t MapNumber;
        float Remaining; // seconds
        int Warned;
        CDateTime End;
        uint16_t TerritoryMap; // 1000 to 2999
    };
    struct DEFERRED_POINT_NOTICE
    {
        int32_t MapNumber;
        int32_t TerritoryMap;
        std::string Text;
        CDateTime End;
    };

    COperatorWindow();
    ~COperatorWindow() override;

    // The talk box and the guide are children, made by the init and restored and invalidated
    // through the scene node's forwarding; the delete releases them.
    HRESULT InitDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override {}
    void Tick() override {}
    BOOL IsShown() const override { return m_nMode != 0; }
    void SetShown(BOOL) override {}

    // The face's operations.
    void ShowOperator(int on, int kind, int /*data*/) override { ShowOperatorText(on, kind, nullptr); }
    void ShowOperatorText(int on, int kind, const char* text) override;
    void TickState(int state) override;
    void RenderGuide() override;
    void RenderTalk() override;
    void SetEnabled(int on) override;
    // The free-map voice has ended: the guide fades out and the missions for the level are offered.
    void EndVoice() override;
    int HasWarRecords() const override { return HasStrategicPoints() ? 1 : 0; }
    bool HasQueuedMessages() const override { return !m_DeferredNotices.empty(); }

    void OpenArchive(const char* path);
    CGameDataEntry* FindImage(std::string_view name) const;
    bool IsModeSet(int bit) const { return (m_nMode >> bit) & 1; }
    // The close button of the city welcome (kinds 6 and 7): the guide closes and the mission that
    // waited for it is offered.
    void OnGuideKind(int kind);

    // Announcements.
    void ShowText(const char* text) override;
    void ShowTextList(std::span<const std::string> texts) override;
    void ShowMissionComplete(int32_t experience, int32_t bonusPoints,
                             std::span<const std::pair<int32_t, int32_t>> items) override;
    void ShowWarDeclaration(uint32_t packedDate, uint32_t packedTime, int giveUp, int remainingChanges) override;
    // A nation's warship appeared: side 10 B.C.U, any other A.N.I; the remaining hours and minutes.
    void ShowMothershipNotice(uint8_t side, int first, int second) override;
    void ShowStrategicPointNotice(int32_t mapNumber, int32_t territoryMap, const char* text,
                                  const CDateTime& end) override;
    void RemoveStrategicPoint(uint16_t mapNumber) override;

    // Strategic points.
    bool IsStrategicPointMap(uint16_t mapNumber) const;
    bool HasStrategicPoints() const { return !m_StrategicPoints.empty(); }
    int GetStrategicPointCount() const override { return static_cast<int>(m_StrategicPoints.size()); }
    void GetStrategicPoint(int index, uint16_t& mapNumber, CDateTime& end, uint16_t& territoryMap) const override;

    COperatorTalkWindow* GetTalkWindow() const { return m_pTalkWindow; }
    CTutorialGuide* GetGuideWindow() const { return m_pGuideWindow; }
    const char* GetPendingVoice() const { return m_szVoice; }

private:
    void SetVoice(const char* base);
    void AddStrategicPoint(const DEFERRED_POINT_NOTICE& notice);
    void FlushDeferredNotices();
    void UpdateStrategicPoints(float elapsed);
    void AnnouncePointExpiring(uint16_t mapNumber);
    void OpenTalk(int mode);

    std::unique_ptr<CGameData> m_pOperatorArchive;
    COperatorTalkWindow* m_pTalkWindow = nullptr;
    CTutorialGuide* m_pGuideWindow = nullptr;
    int m_nMode = 0; // bit 0 the guide, bit 1 the talk box
    std::vector<STRATEGIC_POINT> m_StrategicPoints;
    std::vector<DEFERRED_POINT_NOTICE> m_DeferredNotices;
    char m_szVoice[VOICE_SIZE] = {};
    char m_szVoiceFallback[VOICE_SIZE] = {};
    float m_fVoiceDelay = -1.0f;
};
