#pragma once
// The choices a formation's settings offer: how experience and items are shared, and the flight
// formation shapes; the formation page and the creation window show the same lists.

struct FORMATION_CHOICES
{
    const char* const* names;
    int count;
};

inline constexpr const char* kFormationExperienceNames[] = {"个人获取", "平均分配"};
inline constexpr const char* kFormationItemNames[] = {"个人获取", "顺序拾取", "随即拾取"};
inline constexpr const char* kFormationShapeNames[] = {"自由飞行", "2列纵队", "2列横队",  "三角编队", "逆三角编队",
                                                       "钟队型",   "逆钟队型", "X 队型", "星星队型"};
// Experience, items, shape.
inline constexpr FORMATION_CHOICES kFormationChoices[3] = {
    {kFormationExperienceNames, 2}, {kFormationItemNames, 3}, {kFormationShapeNames, 9}};
