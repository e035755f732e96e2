/*
 * Turns the guild marks held by the cache into drawable images, one per guild number, made on
 * demand. GetGuildMark and RestoreGuildMarks both go through Made, which compares the stamp kept
 * with an image to the stamp of the cache's mark and rebuilds the image when they differ. Restore
 * then creates the device objects and marks the image ready.
 */
#include "ui/GuildMarkImages.h"

#include "core/GlobalClaim.h"
#include "data/InfoCache.h"
#include "ui/UIImage.h"

#include <vector>

CGuildMarkImages* g_pGuildMarkImages = nullptr;

namespace
{
constexpr int kGuildMarkWidth = 24, kGuildMarkHeight = 12;
} // namespace

CGuildMarkImages::CGuildMarkImages(CInfoCache& cache) : m_Cache(cache)
{
    ClaimGlobal(g_pGuildMarkImages, this, "g_pGuildMarkImages");
}

CGuildMarkImages::~CGuildMarkImages()
{
    for (auto& [guild, image] : m_Images) image.Image->InvalidateDeviceObjects();
    ReleaseGlobal(g_pGuildMarkImages, this);
}

CGuildMarkImages::MARK_IMAGE* CGuildMarkImages::Made(uint32_t guildNumber, bool ask)
{
    // With ask set, an unknown mark may be requested from the server; a restore passes false and
    // takes just what the cache already holds.
    const GUILD_MARK_ENTRY* mark = ask ? m_Cache.GetGuildMark(guildNumber) : m_Cache.FindGuildMark(guildNumber);
    auto found = m_Images.find(guildNumber);
    if (found != m_Images.end() && (!mark || found->second.Stamp != mark->Stamp))
    {
        // The bytes the image pointed at are gone.
        found->second.Image->InvalidateDeviceObjects();
        m_Images.erase(found);
        found = m_Images.end();
    }
    if (!mark) return nullptr;
    if (found != m_Images.end()) return &found->second;
    // The new entry starts with Ready false, so GetGuildMark restores it before handing it out.
    MARK_IMAGE& made = m_Images[guildNumber];
    made.Image = std::make_unique<CUIImage>();
    if (!mark->Image.empty()) made.Image->SetImageData(mark->Image.data(), static_cast<UINT>(mark->Image.size()));
    made.Stamp = mark->Stamp;
    return &made;
}

void CGuildMarkImages::Restore(MARK_IMAGE& image)
{
    image.Image->RestoreDeviceObjects();
    image.Image->SetRect(0, 0, kGuildMarkWidth, kGuildMarkHeight);
    image.Ready = true;
}

CUIImage* CGuildMarkImages::GetGuildMark(uint32_t guildNumber)
{
    MARK_IMAGE* image = Made(guildNumber, true);
    if (!image) return nullptr;
    if (!image->Ready) Restore(*image);
    return image->Image.get();
}

void CGuildMarkImages::RestoreGuildMarks()
{
    // Made can erase and insert entries of m_Images, which would upset a loop running over the
    // map, so the guild numbers are copied first.
    std::vector<uint32_t> guilds;
    for (const auto& [guild, image] : m_Images) guilds.push_back(guild);
    for (uint32_t guild : guilds)
        if (MARK_IMAGE* image = Made(guild, false)) Restore(*image);
}

void CGuildMarkImages::InvalidateGuildMarks()
{
    for (auto& [guild, image] : m_Images)
        if (image.Ready)
        {
            // With Ready cleared, the next GetGuildMark creates the device objects again.
            image.Image->InvalidateDeviceObjects();
            image.Ready = false;
        }
}

CUIImage* GetGuildMarkImage(uint32_t guildNumber)
{
    if (guildNumber == 0 || !g_pGuildMarkImages) return nullptr;
    return g_pGuildMarkImages->GetGuildMark(guildNumber);
}
