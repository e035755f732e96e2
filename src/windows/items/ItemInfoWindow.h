#pragma once
// The item information popup: a centred title with the rare names, the item's big picture with
// its enchantment level, the information lines of its kind and its wrapped description, in a
// nine-piece frame. It shows an owned item (with enchantments and rare fixes) or a bare
// definition; it takes no window messages. The lines are built in ItemInfoLines.cpp and
// ItemInfoTimeLines.cpp.

#include "faces/ItemWindows.h"
#include "windows/items/ItemParamText.h"

#include <array>
#include <cstdarg>
#include <memory>
#include <vector>

class CGameData;
class CGameDataEntry;
class CItem;
class CTextureFont;
class CUIImage;
struct CHARACTER_INFO;
struct ITEM_INFO;
struct PARAM_FACTOR;
struct RARE_ITEM_INFO;

constexpr int ITEM_INFO_LINE_COUNT = 24;
constexpr int ITEM_INFO_DESC_LINE_COUNT = 6;
constexpr size_t ITEM_INFO_DESC_LINE_SIZE = 256;

class CItemInfoWindow : public IItemInfoWindow
{
public:
    explicit CItemInfoWindow(CSceneNode* parent);
    ~CItemInfoWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;

    void SetImageArchive(CGameData* archive) override { m_pImageArchive = archive; }
    void SetCompareFooter(int flag) override { m_bCompareFooter = flag; }
    void SetItemInfo(CItem* item, int x, int y) override;
    void SetItemDefInfo(const ITEM_INFO* definition, int x, int y, int mode, int count) override;
    int GetWidth() const override { return m_nTextWidth; }
    void GetTextPosition(int& x, int& y) const override;
    void SetPosition(int x, int y) override;
    void GetSize(int& width, int& height) const override;
    void SetSize(int width, int height) override;
    int IsVisible() const override { return m_bVisible; }
    void SetVisible(int visible) override { m_bVisible = visible; }
    CItem* GetItem() const override { return m_pItem; }

    // 1 when the own pilot meets every requirement of the record.
    static int CanUseItem(const ITEM_INFO& record);
    void Reset();

    // The texts of the parameters and the fixed lines (ItemInfoLines.cpp).
    size_t GetParameterString(char (&out)[PARAMETER_TEXT_SIZE], uint8_t kind, float value) const;
    void AddFunctionLine(int line, uint8_t kindA, float valueA, uint8_t kindB, float valueB);
    void AddFunctionLines(int& line, int linked, int defenceExtras);
    void AddUsageRightLine(int line);
    void AddTradeFlagsLine(int line);
    void AddPrimaryPierceLine(int line);
    void AddSecondaryPierceLine(int line);
    float SumRareParam(uint8_t kind) const;

    // What it shows, for its owner's layout and for tests.
    int GetLineCount() const { return m_nLineCount; }
    const char* GetLine(int index) const;
    int GetDescCount() const { return m_nDescCount; }
    const char* GetDescLine(int index) const;
    const char* GetPlainTitle() const { return m_szPlainTitle; }
    int HasBigIcon() const { return m_pBigIcon != nullptr; }

private:
    // One time line rewritten every frame.
    struct REFRESH_ENTRY
    {
        int Kind; // 1 remaining time, 2 valid time
        int Line;
        int Linked;
    };
    enum : int
    {
        REFRESH_REMAIN = 1,
        REFRESH_VALID = 2,
    };

    // Line writing, bounded to the 140-byte lines: printf into the line, append to it.
    void WriteLine(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void AppendLine(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void WriteLineV(int line, bool append, const char* format, va_list args);
    // The next free line; every builder takes its line from here.
    int NextLine() { return m_nNextLine < ITEM_INFO_LINE_COUNT ? m_nNextLine++ : ITEM_INFO_LINE_COUNT; }

    // The blocks by kind and the lines they are made of (ItemInfoLines.cpp).
    void BuildLines(int mode);
    void AddNameLine();
    void AddKindLine();
    void AddUnitKindLine();
    void AddReqLevelLine();
    void AddBuyRequirementLine();
    void AddStatRequirementLine();
    void AddTargetKindLine();
    void AddAttackLine();
    void AddAttackPerSecondLine();
    void AddHitRateLine();
    void AddRangeLine();
    void AddAttackSpeedLine();
    void AddOverheatLine();
    void AddAngleLine();
    void AddMissileSpeedLine();
    void AddMissileAngleLine();
    void AddExplosionRadiusLine(int reaction);
    void AddStartupLine();
    void AddWeightLine();
    void AddShapeLine();
    void AddEffectLine();
    void AddStackWeightLine();
    void AddCountLine();
    void AddStackCountLine();
    void AddSkillLevelLine();
    void AddSkillPointsLine();
    void AddActivationTimeLine();
    void AddReattackTimeLine();
    void AddEngineSpeedLine();
    void AddBoosterSpeedLine();
    void AddGroundSpeedLine();
    void AddBoosterTimeLine();
    void AddTurnAngleLine(int booster);
    void AddEngineAccelerationLine();
    void AddAimLine(int secondary);
    void AddDetectionRadiusLine();
    void AddSellPriceLine();
    void AddProtectionLine();
    void AddPierceLine(int line, uint8_t kind);
    // A bonus part after a value: "+" before positive values, nothing before negative ones,
    // nothing at all for 0; the formats take the line, then the value.
    void AppendBonus(int line, char colour, double value, const char* unitFormat);
    float EnchantValue(uint8_t kind) const;

    // Time lines (ItemInfoTimeLines.cpp).
    void AddTimedLines();
    void AddRemainTimeLine(int line, int mode, int linked, int registerLine);
    void AddValidTimeLine(int line, int registerLine);
    void AddTimeLine(int line, int immediate, int linked);
    void RefreshTimedLines();
    // The time field of the definition, or of its linked definition; false when that is unknown.
    bool TimeField(int linked, float& value) const;

    // Description, size and placement.
    void AddDescLines();
    void UpdateSize();
    void ClampToScreen();
    void LoadBigIcon(uint32_t imageNumber);
    void FreeBigIcon();
    void DrawFrame(int x, int y, int width, int height);
    int MeasureWidth(CTextureFont* font, const char* text) const;

    int m_bCanUse = 0;
    int m_bVisible = 0;
    char m_szLines[ITEM_INFO_LINE_COUNT][ITEM_INFO_LINE_SIZE] = {};
    char m_szDescLines[ITEM_INFO_DESC_LINE_COUNT][ITEM_INFO_DESC_LINE_SIZE] = {};
    std::array<std::unique_ptr<CTextureFont>, ITEM_INFO_LINE_COUNT> m_pLineFonts;
    std::array<std::unique_ptr<CTextureFont>, ITEM_INFO_DESC_LINE_COUNT> m_pDescFonts;
    std::unique_ptr<CTextureFont> m_pTitleFont;
    std::unique_ptr<CTextureFont> m_pEnchantFont;
    char m_szPlainTitle[ITEM_INFO_LINE_SIZE] = {};
    int m_nLineCount = 0;
    int m_nTextWidth = 0;
    int m_nDescCount = 0;
    const RARE_ITEM_INFO* m_pPrefix = nullptr;
    const RARE_ITEM_INFO* m_pSuffix = nullptr;
    const PARAM_FACTOR* m_pEnchant = nullptr;
    const ITEM_INFO* m_pDefinition = nullptr;
    CItem* m_pItem = nullptr;
    int m_nX = 0;
    int m_nTextY = 0;
    std::unique_ptr<CUIImage> m_pBigIcon;
    std::array<std::unique_ptr<CUIImage>, 9> m_pFrame;
    std::unique_ptr<CGameDataEntry> m_pBigIconEntry;
    CGameData* m_pImageArchive = nullptr;
    int m_nDefCount = 0;
    std::vector<REFRESH_ENTRY> m_Refresh;
    int m_bCompareFooter = 0;
    std::unique_ptr<CTextureFont> m_pFooterFont;
    int m_nBoxWidth = 0;
    int m_nBoxHeight = 0;
    int m_bRestored = 0;

    // While the lines are built: the next free line and the mode of the build.
    int m_nNextLine = 0;
    int m_nMode = 0;
};
