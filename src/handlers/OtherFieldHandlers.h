#pragma once
// Small field handlers: server statistics and time, server strings, an item's enchantments cleared,
// the personal-shop answers, the online friend count.

#include "faces/HandlerServices.h"
#include "handlers/HandlerGroup.h"

class COtherFieldHandlers : public CHandlerGroup, public IFriendCount
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketAdminGetServerStatOK(MessageBody body);
    void FieldSocketConnectSyncTime(MessageBody body);
    void FieldSocketInfoSecondarypasswordCheckPasswordOK(MessageBody body);
    void FieldSocketType3918(MessageBody body);
    void FieldSocketString128(MessageBody body);
    void FieldSocketBazaarSellPutItemOK(MessageBody body);
    void FieldSocketBazaarSellCancelItemOK(MessageBody body);
    void FieldSocketBazaarSellStartOK();
    void FieldSocketBazaarBuyPutItemOK(MessageBody body);
    void FieldSocketBazaarBuyCancelItemOK(MessageBody body);
    void IMSocketChatOnlineEachotherFriendCount(MessageBody body);

    // Kept here and shown by the friend page, which may not exist yet when the count comes.
    uint32_t GetOnlineFriendCount() const override { return m_nOnlineFriendCount; }

private:
    uint32_t m_nOnlineFriendCount = 0;
};
