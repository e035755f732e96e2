#pragma once
// The own craft's four gauges as the server reports them: a fall is shown at once, a rise is
// caught up by the craft within a second; the energy's share switches the damage bits of the
// own body condition and their warnings.

class CHandlerGroup;

namespace own_gauges
{
void SetEnergy(CHandlerGroup& group, float value);
void SetShield(CHandlerGroup& group, float value);
void SetSkillPoints(CHandlerGroup& group, int value);
void SetFuel(CHandlerGroup& group, float value);
} // namespace own_gauges
