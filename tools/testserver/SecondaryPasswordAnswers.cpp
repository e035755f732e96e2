/*
 * Keeps one digest and a lock flag for an account and answers the two secondary password requests
 * from them. LoginBytes locks the account again at each login if a digest is stored. OnMessage
 * reads a request from its body, compares digests, and appends either the OK message or a T_ERROR
 * field naming the request.
 */
#include "testserver/SecondaryPasswordAnswers.h"

#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"
#include "testserver/FlowMessages.h"

namespace
{
constexpr size_t kSecPassAnswerDigestField = 33; // 32 hex digits and their NUL

void AppendSecPassError(std::vector<uint8_t>& packet, uint16_t request, uint16_t code)
{
    orv::ByteWriter error;
    error.write(request).write(code).pad(16);
    AppendField(packet, T_ERROR, error.release());
}
} // namespace

std::vector<uint8_t> CSecondaryPasswordAnswers::LoginBytes()
{
    m_bLocked = !m_Digest.empty(); // a set password starts every login locked
    return {1, static_cast<uint8_t>(m_Digest.empty() ? 0 : 1)};
}

bool CSecondaryPasswordAnswers::OnMessage(uint16_t type, orv::ByteReader& body, std::vector<uint8_t>& packet)
{
    switch (type)
    {
    case T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD:
    {
        const std::string current(body.readFixedString(kSecPassAnswerDigestField));
        const std::string next(body.readFixedString(kSecPassAnswerDigestField));
        if (!body.ok()) return true;
        // With no password set the stored digest is empty, so a first password goes through just
        // when the current digest sent is empty too.
        if (current != m_Digest)
        {
            AppendSecPassError(packet, type, ERR_SECPASS_PASSWORD_NOT_MATCHED);
            return true;
        }
        // An empty new digest removes the password; a first one starts locked.
        m_bLocked = !next.empty() && (m_Digest.empty() || m_bLocked);
        // Stored last, because the lock state above is worked out from the old digest: changing an
        // unlocked password leaves it unlocked.
        m_Digest = next;
        AppendField(packet, T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD_OK);
        return true;
    }
    case T_FC_INFO_SECONDARYPASSWORD_LOCK:
    {
        const bool unlock = body.read<uint8_t>() != 0;
        const std::string digest(body.readFixedString(kSecPassAnswerDigestField));
        if (!body.ok()) return true;
        if (m_Digest.empty())
        {
            AppendSecPassError(packet, type, ERR_SECPASS_PASSWORD_NOT_SETTING);
            return true;
        }
        if (digest != m_Digest)
        {
            AppendSecPassError(packet, type, ERR_SECPASS_PASSWORD_NOT_MATCHED);
            return true;
        }
        // Locking takes the matching digest just as unlocking does.
        m_bLocked = !unlock;
        orv::ByteWriter answer;
        answer.write(static_cast<uint8_t>(m_bLocked ? 1 : 0));
        AppendField(packet, T_FC_INFO_SECONDARYPASSWORD_LOCK_OK, answer.release());
        return true;
    }
    default:
        return false;
    }
}
