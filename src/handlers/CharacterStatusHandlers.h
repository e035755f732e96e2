#pragma once
// The pilot's values as the field server changes them: gauges, level and experience, stats,
// nation, reputation, comments, war points, death and the observer mode of privileged accounts.

#include "handlers/HandlerGroup.h"
#include "net/PremiumCard.h"

class CCharacterStatusHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketCharacterChangeUnitkind(MessageBody body);
    void FieldSocketCharacterChangeStat(MessageBody body);
    void FieldSocketCharacterChangeTotalgearStat(MessageBody body);
    void FieldSocketCharacterChangeExp(MessageBody body);
    void FieldSocketCharacterChangeInfluenceType(MessageBody body);
    void FieldSocketCharacterChangeStatus(MessageBody body);
    void FieldSocketCharacterChangePkpoint(MessageBody body);
    void FieldSocketCharacterChangeCurrenthpdpspep(MessageBody body);
    void FieldSocketCharacterChangeCurrenthp(MessageBody body);
    void FieldSocketCharacterChangeCurrentdp(MessageBody body);
    void FieldSocketCharacterChangeCurrentsp(MessageBody body);
    void FieldSocketCharacterChangeCurrentep(MessageBody body);
    void FieldSocketCharacterChangeLevel(MessageBody body);
    void FieldSocketCharacterDeadNotify(MessageBody body);
    void FieldSocketCharacterGetAccountuniquenumberOK(MessageBody body);
    void FieldSocketCharacterChangePropensity(MessageBody body);
    void FieldSocketCharacterChangeHpdpspep(MessageBody body);
    void FieldSocketCharacterChangeCharacterMent(MessageBody body);
    void FieldSocketCharacterGetCashMoneyCountOK(MessageBody body);
    void FieldSocketCharacterCashPremiumCardInfo(MessageBody body);
    void FieldSocketCharacterUseBonusstatOK(MessageBody body);
    void FieldSocketCharacterUpdateSubleaderOK(MessageBody body);
    void FieldSocketCharacterObserverStartOK(MessageBody body);
    void FieldSocketCharacterObserverInfo(MessageBody body);
    void FieldSocketCharacterObserverReg(MessageBody body);
    void FieldSocketCharacterPayWarpoint(MessageBody body);
    void FieldSocketCharacterWatchInfo(MessageBody body);
    void FieldSocketCharacterGetUserInfoOK(MessageBody body);
    void FieldSocketCharacterChangeInfoOptionSecretOK();
    void FieldSocketCharacterChangeNicknameOK(MessageBody body);
    void FieldSocketCharacterChangeAddedInventoryCount(MessageBody body);

    // The premium-card record (T_FC_CHARACTER_CASH_PREMIUM_CARD_INFO), kept whole: its first
    // word is not 0 while a card is active, and it says when the card runs out.
    void SetPremiumCardInfo(const PREMIUM_CARD_INFO& card) { m_PremiumCard = card; }
    const PREMIUM_CARD_INFO& GetPremiumCardInfo() const { return m_PremiumCard; }
    uint32_t GetPremiumCardWord() const { return m_PremiumCard.Active; }
    // The value of the last T_FC_CHARACTER_DEAD_NOTIFY for the own craft.
    uint32_t GetLastDeathValue() const { return m_nLastDeathValue; }
    void ClearLastDeathValue() { m_nLastDeathValue = 0; }

private:
    PREMIUM_CARD_INFO m_PremiumCard{};
    uint32_t m_nLastDeathValue = 0;
};
