#pragma once
// The own craft's four gauges as the server reports them: a fall is shown at once, a rise is
// caught up by the craft within a second; the energy's share switches the damage bits of the
// own body condition and their warnings.

class CClientApplication;

namespace own_gauges
{
void SetEnergy(CClientApplication& app, float value);
void SetShield(CClientApplication& app, float value);
void SetSkillPoints(CClientApplication& app, int value);
void SetFuel(CClientApplication& app, float value);
} // namespace own_gauges
