/*
 * Turns a server item record into a live item whose effective values follow its prefix, suffix and
 * enchantments. Each of these adds its parameters to one total block, and the effective record is
 * a private copy of the cached definition with that total applied. Changing the item number, the
 * affixes or the enchantments updates the inputs first, then drops the copy and builds it again.
 * Cache lookups may return null, so definitions and affixes are looked up again on later calls.
 * The reuse timer and the display name build on the same data.
 */
#include "data/Item.h"

#include "core/ColorText.h"
#include "core/FixedField.h"
#include "core/GbkText.h"
#include "data/InfoCache.h"
#include "data/ParamFactor.h"

#include <cmath>
#include <cstring>

namespace
{

const ITEM_INFO* LookUpItem(uint32_t itemNumber)
{
    return g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(itemNumber)) : nullptr;
}

const RARE_ITEM_INFO* LookUpRare(int32_t code)
{
    return g_pInfoCache ? g_pInfoCache->GetRareItemInfo(code) : nullptr;
}

template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(FixedFieldText(field));
}

// The same code opens and closes the colour: letter g and text Hot give \gHot\g.
std::string Coloured(char letter, const std::string& text)
{
    return std::string("\\") + letter + text + "\\" + letter;
}

} // namespace

CItem::CItem(const ITEM_INSTANCE& record)
    : Kind(record.Kind), UniqueNumber(record.UniqueNumber), ItemNum(record.ItemNum), Value24(record.Value24),
      Value28(record.Value28), Wear(record.Wear), CurrentCount(record.CurrentCount),
      ItemWindowIndex(record.ItemWindowIndex), Value44(record.Value44), PrefixCodeNum(record.PrefixCodeNum),
      SuffixCodeNum(record.SuffixCodeNum), Value56(record.Value56), ColorItemNum(record.ColorItemNum),
      ShapeItemNum(record.ShapeItemNum), FirstTime(record.FirstTime), SecondTime(record.SecondTime),
      Value68(static_cast<float>(record.Value68))
{
    m_itemInfo = LookUpItem(ItemNum);
    // Both affixes go into the total block before the effective record is built, or the first copy
    // would lack their bonuses.
    GetPrefixInfo();
    GetSuffixInfo();
    ResetItemRecord();
}

CItem::~CItem() = default;

ITEM_INSTANCE CItem::GetRecord() const
{
    ITEM_INSTANCE record{};
    record.Kind = Kind;
    record.UniqueNumber = UniqueNumber;
    record.ItemNum = ItemNum;
    record.Value24 = Value24;
    record.Value28 = Value28;
    record.Wear = Wear;
    record.CurrentCount = CurrentCount;
    record.ItemWindowIndex = ItemWindowIndex;
    record.Value44 = Value44;
    record.PrefixCodeNum = PrefixCodeNum;
    record.SuffixCodeNum = SuffixCodeNum;
    record.Value56 = Value56;
    record.ColorItemNum = ColorItemNum;
    record.ShapeItemNum = ShapeItemNum;
    // The fraction is cut off: 3.7 goes back as 3.
    record.Value68 = static_cast<int32_t>(Value68);
    record.FirstTime = FirstTime;
    record.SecondTime = SecondTime;
    return record;
}

const ITEM_INFO* CItem::GetItemTemplate()
{
    if (!m_itemInfo) m_itemInfo = LookUpItem(ItemNum);
    return m_itemInfo;
}

// Builds the effective record on first use and then returns the held one. It is a copy because the
// cache owns the definition, and bonuses written there would reach other items of the same number.
// A failed lookup is not remembered, so the next call tries again.
const ITEM_INFO* CItem::GetItemRecord()
{
    if (m_itemRecord) return m_itemRecord.get();
    const ITEM_INFO* definition = LookUpItem(ItemNum);
    if (!definition) return nullptr;
    m_itemInfo = definition;
    m_itemRecord = std::make_unique<ITEM_INFO>(*definition);
    if (m_totalBlock) ApplyParamFactorToItem(*m_itemRecord, *m_totalBlock);
    return m_itemRecord.get();
}

void CItem::ResetItemRecord()
{
    // This frees the old copy, so a pointer obtained earlier from GetItemRecord must not be used
    // after any change to the item.
    m_itemRecord.reset();
    GetItemRecord();
}

PARAM_FACTOR& CItem::TotalBlock()
{
    if (!m_totalBlock)
    {
        m_totalBlock = std::make_unique<PARAM_FACTOR>();
        ClearParamFactor(*m_totalBlock);
    }
    return *m_totalBlock;
}

void CItem::ApplyRare(const RARE_ITEM_INFO& rare, int sign)
{
    PARAM_FACTOR& total = TotalBlock();
    for (int i = 0; i < 9; ++i)
    {
        // Kind 0 marks an empty slot. The other slots are added for a positive sign and subtracted
        // otherwise, so a second call with -1 takes out what the first put in.
        if (rare.ParamKind[i] == 0) continue;
        if (sign > 0)
            AddDesParam(total, rare.ParamKind[i], rare.ParamValue[i]);
        else
            SubtractDesParam(total, rare.ParamKind[i], rare.ParamValue[i]);
    }
}

const RARE_ITEM_INFO* CItem::GetPrefixInfo()
{
    // A set pointer means the prefix is already in the total. The lookup therefore runs only while
    // it is null, and the bonus is added once however often this is called.
    if (PrefixCodeNum != 0 && !m_prefixInfo)
        if ((m_prefixInfo = LookUpRare(PrefixCodeNum))) ApplyRare(*m_prefixInfo, 1);
    return m_prefixInfo;
}

const RARE_ITEM_INFO* CItem::GetSuffixInfo()
{
    if (SuffixCodeNum != 0 && !m_suffixInfo)
        if ((m_suffixInfo = LookUpRare(SuffixCodeNum))) ApplyRare(*m_suffixInfo, 1);
    return m_suffixInfo;
}

void CItem::SetPrefixSuffix(int32_t prefixCode, int32_t suffixCode)
{
    // Take the old affixes out while their pointers still exist. The pointers must then be
    // cleared, because the getters below look up and apply the new codes only when they are null.
    if (m_prefixInfo) ApplyRare(*m_prefixInfo, -1);
    if (m_suffixInfo) ApplyRare(*m_suffixInfo, -1);
    m_prefixInfo = m_suffixInfo = nullptr;
    PrefixCodeNum = prefixCode;
    SuffixCodeNum = suffixCode;
    GetPrefixInfo();
    GetSuffixInfo();
    ResetItemRecord();
}

void CItem::SetItemNumber(uint32_t itemNumber)
{
    ItemNum = itemNumber;
    // Forget the old definition first, so that an unknown new number leaves null instead of the
    // previous item's data. Affixes and enchantments stay in the total and apply to the new
    // definition.
    m_itemInfo = nullptr;
    ResetItemRecord();
}

int CItem::AddEnchant(int32_t enchantItemNumber)
{
    if (const ITEM_INFO* card = LookUpItem(static_cast<uint32_t>(enchantItemNumber)))
        for (int i = 0; i < 8; ++i)
        {
            if (card->ParamKind[i] == 0) continue;
            if (!m_enchantBlock)
            {
                m_enchantBlock = std::make_unique<PARAM_FACTOR>();
                ClearParamFactor(*m_enchantBlock);
            }
            // Each parameter is added twice: to the enchantment block, which remembers what
            // ClearEnchant has to take out, and to the total, which feeds the effective record.
            AddDesParam(*m_enchantBlock, card->ParamKind[i], card->ParamValue[i]);
            AddDesParam(TotalBlock(), card->ParamKind[i], card->ParamValue[i]);
            ResetItemRecord();
        }
    return ++m_enchantCount;
}

void CItem::SetEnchantBlock(const PARAM_FACTOR* block, int count)
{
    if (!block) return;
    m_enchantCount = count;
    // The block replaces any held one, and counts whole in the total, so that clearing it later
    // takes out exactly what it put in.
    if (m_enchantBlock)
        SubtractParamFactor(TotalBlock(), *m_enchantBlock);
    else
        m_enchantBlock = std::make_unique<PARAM_FACTOR>();
    *m_enchantBlock = *block;
    AddParamFactor(TotalBlock(), *m_enchantBlock);
    ResetItemRecord();
}

void CItem::ClearEnchant()
{
    // The count is reset before the early return because it can be above 0 without a block:
    // AddEnchant counts a card even when its lookup fails.
    m_enchantCount = 0;
    if (!m_enchantBlock) return;
    SubtractParamFactor(TotalBlock(), *m_enchantBlock);
    m_enchantBlock.reset();
    ResetItemRecord();
}

float CItem::GetWeightBonus() const
{
    if (!m_totalBlock) return 0;
    return static_cast<float>(GetDesParamValue(*m_totalBlock, 75) + GetDesParamValue(*m_totalBlock, 76));
}

void CItem::StartReuseTimer()
{
    const ITEM_INFO* definition = GetItemTemplate();
    // The time comes from the plain definition, not the effective record. With an unknown
    // definition it is 0, and the item becomes ready on the next tick.
    m_reuseTimeLeft = definition ? static_cast<int32_t>(definition->ReattackTime) : 0;
    m_reuseReady = 0;
}

int32_t CItem::TickReuseTimer(float elapsedSeconds)
{
    if (m_reuseReady) return m_reuseTimeLeft;
    // Seconds become whole milliseconds: a tick of 0.0625 takes 62 off. With 10 left, the result
    // of -52 is reported as 0 and the item is ready.
    m_reuseTimeLeft -= static_cast<int32_t>(std::trunc(elapsedSeconds * 1000));
    if (m_reuseTimeLeft > 0) return m_reuseTimeLeft;
    m_reuseReady = 1;
    m_reuseTimeLeft = 0;
    return 0;
}

void CItem::GetDisplayName(std::string& textOut)
{
    std::string text;
    if (const RARE_ITEM_INFO* prefix = GetPrefixInfo()) text = Coloured('g', FieldText(prefix->Name));
    if (const ITEM_INFO* record = GetItemRecord())
    {
        std::string name = FieldText(record->ItemName);
        // A name with its own colour codes is only closed; wrapping it in the enchantment colour
        // as well would mix the two.
        if (record->Flags & (ITEM_FLAG_OWN_COLOR_A | ITEM_FLAG_OWN_COLOR_B))
            CloseColourCode(name);
        else if (m_enchantCount > 0)
            name = Coloured('e', name);
        text = text + " " + name;
    }
    if (const RARE_ITEM_INFO* suffix = GetSuffixInfo())
        text = text + " " + Coloured('g', FieldText(suffix->Name));
    CloseColourCode(text);
    textOut = text;
}

void CItem::CloseColourCode(std::string& text)
{
    // Codes work in pairs, so an odd count means the last colour is still open and its letter is
    // appended once more. A run of backslashes counts as the start of one code, and one at the end
    // of the text counts as none.
    int codes = 0;
    char lastLetter = '\0';
    for (size_t i = 0; i < text.size();)
    {
        if (text[i] != '\\')
        {
            // A double-byte character may carry a backslash as its second byte.
            i += GbkCharSize(text, i);
            continue;
        }
        while (i < text.size() && text[i] == '\\') ++i;
        if (i < text.size() && IsColorCodeLetter(text[i]))
        {
            ++codes;
            lastLetter = text[i];
            ++i;
        }
    }
    if (codes % 2 == 1 && lastLetter != '\0') text += std::string("\\") + lastLetter;
}
