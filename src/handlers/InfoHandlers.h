/*
 * Declares a handler group that takes server answers one kind at a time, with a member function
 * for each kind. A function whose answer carries data takes a MessageBody, while one for which the
 * arrival alone is the news takes no body. Letter titles and the ranking service have separate
 * closing functions without a body, so the data and its end reach the group as different calls.
 */
#pragma once
// The field server's information answers: static data for the cache, the server's clock, map
// rules, event notices, the nation's notice and fund, the world rankings, letters and the
// secondary-password answers.

#include "handlers/HandlerGroup.h"

// The class declares no fields of its own and inherits its constructors, so whatever must last
// from one message to the next has to be kept in the base or outside the group.
class CInfoHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketChatLetterRequestTitleOK(MessageBody body);
    void FieldSocketChatLetterRequestTitleOKDone();
    void FieldSocketChatLetterReadOK(MessageBody body);
    void FieldSocketChatLetterDeleteOK();
    void FieldSocketChatLetterSendOK();
    void FieldSocketChatLetterReceive(MessageBody body);
    void FieldSocketChatAllletterRequestTitleOK(MessageBody body);
    void FieldSocketChatAllletterRequestTitleOKDone();
    void FieldSocketChatAllletterReadOK(MessageBody body);
    void FieldSocketInfoGetMonsterInfoOK(MessageBody body);
    void FieldSocketInfoGetMapobjectInfoOK(MessageBody body);
    void FieldSocketInfoGetItemInfoOK(MessageBody body);
    void FieldSocketInfoGetRareItemInfoOK(MessageBody body);
    void FieldSocketInfoGetBuildingnpcInfoOK(MessageBody body);
    void FieldSocketInfoGetSimpleItemInfoOK(MessageBody body);
    void FieldSocketInfoGetEnchantCostOK(MessageBody body);
    void FieldSocketInfoGetCurrentMapInfoOK(MessageBody body);
    // Unlike the other body handlers, this one needs a value beside the body: the caller must
    // supply byLevel separately.
    void FieldSocketInfoGetHappyHourEventInfoOK(int byLevel, MessageBody body);
    void FieldSocketInfoGetGameEventInfoOK(MessageBody body);
    void FieldSocketInfoGetServerDateTimeOK(MessageBody body);
    void FieldSocketInfoNoticeRequestOK(MessageBody body);
    void FieldSocketInfoExpediencyfundRequestOK(MessageBody body);
    void FieldSocketInfoExpediencyfundPaybackOK(MessageBody body);
    void FieldSocketInfoSecondarypasswordUpdatePasswordOK(MessageBody body);
    // The update answer: granted (the message above) or refused (the error handler).
    void ApplySecondaryPasswordUpdate(int success);
    // The body is passed on whole, so reading the result from it is this handler's task, unlike
    // ApplySecondaryPasswordUpdate, which gets a plain number.
    void FieldSocketInfoSecondarypasswordLockOK(MessageBody body);
    void FieldSocketInfoWrkGetServiceInfoOK(MessageBody body);
    void FieldSocketInfoWrkGetServiceInfoOKImage(MessageBody body);
    void FieldSocketInfoWrkGetServiceInfoOKDone();
    void FieldSocketInfoWrkGetLevelRankerListOK(MessageBody body);
    void FieldSocketInfoWrkGetFameRankerListOK(MessageBody body);
    void FieldSocketInfoWrkGetPvpRankerListOK(MessageBody body);
    void FieldSocketInfoWrkGetSelfRankingOK(MessageBody body);
};
