#pragma once
// The two boards standing in the nation war maps 2001 and 2002: the nation board with the
// nation's contribution points and a scrolling strip of the server's notices, and the ranking
// board that cycles through the world rankings of level, fame and PvP.

#include "core/DateTime.h"
#include "faces/WarWindows.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CSignBoard;

#pragma pack(push, 1)
struct WAR_SIGN_BOARD_STRING
{
    int32_t FirstWord; // kept, not used by the boards
    int32_t Key;
    CDateTime EndTime;
    char Text[64];
};
#pragma pack(pop)
static_assert(sizeof(WAR_SIGN_BOARD_STRING) == 80 && offsetof(WAR_SIGN_BOARD_STRING, Text) == 16);

class CWarSignBoard : public IWarSignBoard
{
public:
    static constexpr float kRankingSeconds = 10.0f;

    CWarSignBoard();
    ~CWarSignBoard() override;

    // Builds the boards of a war map (0), or deletes them on any other map (E_FAIL).
    HRESULT OnMapLoaded(uint16_t map) override;
    void RestoreDeviceObjects() override;
    void InvalidateDeviceObjects() override;
    void DeleteDeviceObjects() override;
    void Render(float* bias) override;
    void Tick(float dt) override;

    // One 80-byte record, its text already filtered.
    void InsertString(std::span<const uint8_t> record) override;
    void DeleteString(int32_t key) override;
    // Body of T_FC_WAR_UPDATE_CONTRIBUTION_POINT_OK: the points at offset 4.
    void UpdateContributionPoint(std::span<const uint8_t> body) override;
    void ClearStrings() override;
    void PrintStrings() override;
    void RequestStringList() override;
    int HasNationBoard() const override { return m_pNationBoard != nullptr; }

    const std::vector<WAR_SIGN_BOARD_STRING>& GetStrings() const { return m_Strings; }
    CSignBoard* GetNationBoard() const { return m_pNationBoard.get(); }
    CSignBoard* GetRankingBoard() const { return m_pRankingBoard.get(); }
    int GetRankingKind() const { return m_nRankingKind; }

private:
    void DeleteBoards();
    void BuildRankingBoard(uint16_t map);
    void RotateRanking();
    void MarkRemoved(int32_t key);

    std::unique_ptr<CSignBoard> m_pNationBoard;
    std::unique_ptr<CSignBoard> m_pRankingBoard;
    std::vector<WAR_SIGN_BOARD_STRING> m_Strings;
    float m_fRankingTimer = 5.0f;
    int32_t m_nRankingKind = -1;
    int32_t m_bRankingShown = 0;
};
