// Guild marks on the guild page's side: the badge beside pilot names (the guild's mark and, within
// the own guild, the rank icon) and the upload of a new mark from a file of the game folder.
#include "windows/social/GuildWindow.h"

#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/ContentPath.h"
#include "ui/GuildMarkImages.h"
#include "ui/UIImage.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/ImageFileCheckImage.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace
{
constexpr DWORD kGuildMarkErrorColour = 0xFF00FF;
// What the message body carries after the length.
constexpr std::streamoff kGuildMarkMaxBytes = 1488;
} // namespace

std::string CGuildWindow::RankImageName(int rank)
{
    if (rank < 0 || rank > MAX_RANK) return {};
    // Rank 2 has the last picture; the ranks after it take the number below their own.
    const int picture = rank < 2 ? rank : rank == 2 ? MAX_RANK : rank - 1;
    char name[8];
    std::snprintf(name, sizeof(name), "gr%02d", picture);
    return name;
}

void CGuildWindow::DrawRankIcon(int rank, int x, int y)
{
    if (!m_pImages || rank < 0 || rank > MAX_RANK) return;
    m_pImages->Draw(RankImageName(rank), static_cast<float>(x), static_cast<float>(y));
}

void CGuildWindow::DrawGuildBadge(int x, int y, uint32_t guildNumber, uint32_t characterNumber)
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    if (own && guildNumber != 0 && guildNumber == own->GuildUniqueNumber)
        if (const GUILD_MEMBER_RECORD* member = FindMember(characterNumber); member && member->GuildRank != 0)
            DrawRankIcon(member->GuildRank, x + 13, y - 14);
    DrawImageAt(GetGuildMarkImage(guildNumber), static_cast<float>(x - 12), static_cast<float>(y - 14));
}

void CGuildWindow::LoadGuildMark(const std::string& fileName)
{
    // The name is typed by the player: only a file of the game folder is read, and a name the
    // picture would keep only cut is refused rather than loaded as another file.
    if (!orv::IsSafeRelativePath(fileName) || fileName.size() >= CImageFileCheckImage::PATH_SIZE)
        return Host().AddSystemLine("文件名错误", kGuildMarkErrorColour, 10);
    std::ifstream file(orv::ResolveContentPath(fileName), std::ios::binary | std::ios::ate);
    if (!file) return Host().AddSystemLine("文件名错误", kGuildMarkErrorColour, 10);
    // A file longer than the message never goes to the image reader.
    const std::streamoff length = file.tellg();
    if (length < 0 || length > kGuildMarkMaxBytes)
        return Host().AddSystemLine("图片格式错误", kGuildMarkErrorColour, 10);

    CImageFileCheckImage image;
    image.SetImageData(fileName.c_str(), static_cast<UINT>(fileName.size()));
    const bool loaded = SUCCEEDED(image.RestoreDeviceObjects());
    bool sent = false;
    if (loaded && image.IsGuildMarkImage())
    {
        std::vector<uint8_t> body(4 + static_cast<size_t>(length));
        const uint32_t size = static_cast<uint32_t>(length);
        std::memcpy(body.data(), &size, sizeof(size));
        file.seekg(0);
        if (file.read(reinterpret_cast<char*>(body.data() + 4), length))
        {
            Host().SendIM(IMRequests::GuildSetGuildMark(body.data() + 4, size));
            sent = true;
        }
    }
    image.InvalidateDeviceObjects();
    if (!loaded) Host().AddSystemLine("文件名错误", kGuildMarkErrorColour, 10);
    else if (!sent) Host().AddSystemLine("图片格式错误", kGuildMarkErrorColour, 10);
}
