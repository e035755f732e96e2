// The test server's secondary password, which a local run uses to reach the lock panel: offered
// at login, set, locked at the next login, unlocked and removed by digest, a wrong digest refused.
#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"
#include "testserver/LoginFlow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using SecPassBytes = std::vector<uint8_t>;

// A is the digest the test sets and B the wrong one. Both must be at least 32 characters long,
// since SecPassField copies exactly that many without looking for an end.
constexpr const char* kSecPassAnswerDigestA = "E99A18C428CB38D5F260853678922E03";
constexpr const char* kSecPassAnswerDigestB = "B930990C455D18D84F44757A4EB9756A";

// The type goes in front of the body, low byte first: 0x1234 becomes 34 12.
SecPassBytes SecPassMessage(uint16_t type, SecPassBytes body)
{
    body.insert(body.begin(), {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)});
    return body;
}

// The field is 33 bytes, 32 of digest and a closing zero. A null digest leaves it all zero, which
// is how the test says that there is no password.
SecPassBytes SecPassField(const char* digest)
{
    SecPassBytes field(33, 0);
    if (digest) std::memcpy(field.data(), digest, 32);
    return field;
}

// The current digest comes first and the new one second, 66 bytes in all. A null current sets a
// first password, and a null next removes the one that is set.
SecPassBytes SecPassUpdate(const char* current, const char* next)
{
    SecPassBytes body = SecPassField(current);
    const SecPassBytes second = SecPassField(next);
    body.insert(body.end(), second.begin(), second.end());
    return SecPassMessage(T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD, body);
}

// The flag byte comes before the digest and is 1 to unlock, 0 to lock. The OK answer's byte runs
// the other way: 0 after unlocking, 1 after locking.
SecPassBytes SecPassLock(bool unlock, const char* digest)
{
    SecPassBytes body{static_cast<uint8_t>(unlock ? 1 : 0)};
    const SecPassBytes field = SecPassField(digest);
    body.insert(body.end(), field.begin(), field.end());
    return SecPassMessage(T_FC_INFO_SECONDARYPASSWORD_LOCK, body);
}

// The one reply packet's bytes, or none.
SecPassBytes SecPassReply(CLoginFlow& flow, const SecPassBytes& message)
{
    const std::vector<FLOW_REPLY> replies = flow.OnMessage(ServerChannel::Field, message);
    return replies.empty() ? SecPassBytes{} : replies.front().packet;
}

// The refused request's type and the error code follow the T_ERROR type, 6 bytes so far; resize
// adds 16 zero bytes to make 22. The tests compare whole packets, so the padding counts too.
SecPassBytes SecPassError(uint16_t request, uint16_t code)
{
    SecPassBytes bytes = SecPassMessage(T_ERROR, {static_cast<uint8_t>(request), static_cast<uint8_t>(request >> 8),
                                                  static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)});
    bytes.resize(2 + 4 + 16);
    return bytes;
}

// The login answer's two secondary-password bytes (feature offered, password set).
SecPassBytes LoginPasswordBytes(CLoginFlow& flow)
{
    const SecPassBytes reply = SecPassReply(flow, SecPassMessage(T_FC_CONNECT_LOGIN, SecPassBytes(70, 0)));
    // The two bytes lie at 356 and 357 of the body, after the 2-byte type. A shorter reply gives
    // an empty result, which fails the comparison instead of being read past its end.
    if (reply.size() < 2 + 358) return {};
    return {reply.begin() + 2 + 356, reply.begin() + 2 + 358};
}
} // namespace

// One flow serves the whole test, so the steps depend on their order: each login shows the state
// that the requests before it left behind.
TEST(SecondaryPasswordAnswers, SetLockUnlockAndRemoveByDigest)
{
    CLoginFlow flow(0, 0);
    EXPECT_EQ(LoginPasswordBytes(flow), (SecPassBytes{1, 0}));
    const SecPassBytes updated = SecPassMessage(T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD_OK, {});
    EXPECT_EQ(SecPassReply(flow, SecPassUpdate(nullptr, kSecPassAnswerDigestA)), updated);
    EXPECT_EQ(LoginPasswordBytes(flow), (SecPassBytes{1, 1}));

    const uint16_t lock = T_FC_INFO_SECONDARYPASSWORD_LOCK;
    EXPECT_EQ(SecPassReply(flow, SecPassLock(true, kSecPassAnswerDigestB)),
              SecPassError(lock, ERR_SECPASS_PASSWORD_NOT_MATCHED));
    EXPECT_EQ(SecPassReply(flow, SecPassLock(true, kSecPassAnswerDigestA)),
              SecPassMessage(T_FC_INFO_SECONDARYPASSWORD_LOCK_OK, {0}));
    EXPECT_EQ(SecPassReply(flow, SecPassLock(false, kSecPassAnswerDigestA)),
              SecPassMessage(T_FC_INFO_SECONDARYPASSWORD_LOCK_OK, {1}));

    const uint16_t update = T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD;
    // A wrong current digest must not remove the password; the next request, with the right one,
    // still finds it there to remove.
    EXPECT_EQ(SecPassReply(flow, SecPassUpdate(kSecPassAnswerDigestB, nullptr)),
              SecPassError(update, ERR_SECPASS_PASSWORD_NOT_MATCHED));
    EXPECT_EQ(SecPassReply(flow, SecPassUpdate(kSecPassAnswerDigestA, nullptr)), updated);
    EXPECT_EQ(LoginPasswordBytes(flow), (SecPassBytes{1, 0}));
    // After the removal even the digest that used to be right is refused, and with the error for
    // no password set, not the one for a mismatch.
    EXPECT_EQ(SecPassReply(flow, SecPassLock(false, kSecPassAnswerDigestA)),
              SecPassError(lock, ERR_SECPASS_PASSWORD_NOT_SETTING));
}
