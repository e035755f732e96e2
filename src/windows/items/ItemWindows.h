#pragma once
// The item family: the channel window of the select screen, the item windows the game main owns,
// and the item window's money record, which the item handlers keep and the item store reads.

#include "faces/ItemWindows.h"

#include <memory>

class CChannelWindow;
class CGameData;

class CItemWindows : public IItemWindows
{
public:
    CItemWindows();
    ~CItemWindows() override;

    IItemWindow* ItemWindow() override;
    ITimedItemWindow* TimedItemWindow() override;
    IDamageNumberWindow* DamageNumberWindow() override;
    IChannelWindow* ChannelWindow() override;
    IFaceChangeWindow* FaceChangeWindow() override;

    int64_t GetMoney() const override { return m_nMoney; }
    void SetMoney(int64_t money) override { m_nMoney = money; }
    uint64_t GetMoneyUniqueNumber() const override { return m_uMoneyUniqueNumber; }
    void SetMoneyUniqueNumber(uint64_t uniqueNumber) override { m_uMoneyUniqueNumber = uniqueNumber; }

    void CreateChannelWindow(CGameData* archive);
    void RestoreChannelWindow();
    void InvalidateChannelWindow();
    void DeleteChannelWindow();

private:
    std::unique_ptr<CChannelWindow> m_pChannelWindow;
    int64_t m_nMoney = 0;
    uint64_t m_uMoneyUniqueNumber = 0;
};
