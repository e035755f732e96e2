#include "windows/shops/BuildingShopWindow.h"

#include <cstdio>
#include <cstring>

CBuildingShopWindow::CBuildingShopWindow() = default;

CBuildingShopWindow::~CBuildingShopWindow() = default;

float CBuildingShopWindow::GetTaxRate() const
{
    float rate;
    std::memcpy(&rate, &m_nWindowSpare, sizeof(rate));
    return rate;
}

void CBuildingShopWindow::AddNumberedImages(CUIImage** images, int count, const char* pattern)
{
    char name[32];
    for (int number = 0; number < count; ++number)
    {
        std::snprintf(name, sizeof(name), pattern, number);
        AddImage(images[number], name);
    }
}
