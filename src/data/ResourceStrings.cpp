/*
 * Looks up folder names by id and failure texts by position, both in constant tables, so nothing
 * has to be loaded first.
 */
#include "data/ResourceStrings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

struct STRING_ENTRY
{
    UINT id;
    const char* text;
};

constexpr STRING_ENTRY kStringTable[] = {
    {IDS_FOLDER_MAP, ".\\Res-Map\\"},
    {IDS_FOLDER_OBJ, ".\\Res-Obj\\"},
    {IDS_FOLDER_TEX, ".\\Res-Tex\\"},
    {IDS_FOLDER_EFF, ".\\Res-Eff\\"},
};

// The position is the kind that GetResourceErrorText takes, so reordering the entries changes
// which text a kind gets.
constexpr const char* kResourceErrorTexts[] = {
    "Map 文件载入(一般)失败.正在结束程序!",     "Mesh 文件载入(一般)失败.正在结束程序!",
    "Texture 文件初始化失败,请确认资源!",       "vorarev Mesh 文件载入失败,请确认资源",
    "vorarev Effect文件初始化失败,请确认资源!", "vorarev Effect文件恢复时错误.正在结束程序",
    "Weapon Texture文件初始化失败,请确认资源!", "Weapon VertexBuffer恢复时错误.正在结束程序",
};

} // namespace

int LoadString(UINT id, char* buffer, int bufferMax)
{
    if (buffer == nullptr || bufferMax <= 0) return 0;
    buffer[0] = '\0';
    for (const STRING_ENTRY& entry : kStringTable)
    {
        if (entry.id != id) continue;
        // With a buffer of 5, ".\Res-Map\" is cut to ".\Re" and 4 is returned, the length copied.
        size_t length = std::min(strlen(entry.text), static_cast<size_t>(bufferMax - 1));
        memcpy(buffer, entry.text, length);
        buffer[length] = '\0';
        return static_cast<int>(length);
    }
    return 0;
}

const char* GetResourceErrorText(int kind)
{
    // Negative kinds must be refused before they index the array.
    if (kind < 0 || kind >= static_cast<int>(std::size(kResourceErrorTexts))) return nullptr;
    return kResourceErrorTexts[kind];
}
