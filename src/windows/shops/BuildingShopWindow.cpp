#include "windows/shops/BuildingShopWindow.h"

#include <cstring>

CBuildingShopWindow::CBuildingShopWindow() = default;

CBuildingShopWindow::~CBuildingShopWindow() = default;

float CBuildingShopWindow::GetTaxRate() const
{
    float rate;
    std::memcpy(&rate, &m_nWindowSpare, sizeof(rate));
    return rate;
}
