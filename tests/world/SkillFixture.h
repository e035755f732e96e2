#pragma once
// Skill definitions put into the static-data cache, and owned skills made from them.

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "world/SkillManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>

// The definition's kind and target-type bytes.
inline void SetSkillKind(ITEM_INFO& info, uint8_t kind, uint8_t targetType = 0)
{
    reinterpret_cast<uint8_t*>(&info)[204] = kind;
    reinterpret_cast<uint8_t*>(&info)[205] = targetType;
}

// A skill of that number and kind, any weapon class; `more` changes the rest before it is cached.
inline const ITEM_INFO* PutSkillInfo(int32_t number, uint8_t kind, const std::function<void(ITEM_INFO&)>& more = {})
{
    ITEM_INFO info{};
    info.ItemNum = static_cast<uint32_t>(number);
    info.Kind = 50;
    std::snprintf(info.ItemName, sizeof(info.ItemName), "S%d", number);
    info.ApplyKind = '(';
    SetSkillKind(info, kind);
    if (more) more(info);
    return g_pInfoCache->PutItemInfo(std::span(reinterpret_cast<const uint8_t*>(&info), ITEM_INFO_SENT_SIZE));
}

// An owned skill of the cached definition.
inline CSkill* OwnSkill(CSkillManager& skills, int32_t number, uint64_t unique = 0x100)
{
    SKILL_RECORD record;
    record.Kind = 50;
    record.UniqueNumber = unique;
    record.ItemNum = number;
    return skills.AddSkill(record);
}
