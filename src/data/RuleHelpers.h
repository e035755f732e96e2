#pragma once
// Small rule helpers shared across the game: gear-type lookups, unit and pilot model numbers
// and sizes, and number helpers. Free functions without state.

#include <cstdint>

struct RECT;
struct D3DVECTOR;
struct D3DXVECTOR3;

// Gear types: one nibble of the unit-kind mask each, B, M, A, I.
int GetGearTypeIndex(uint16_t unitKind);
int32_t GetGearBodyEffect(uint16_t unitKind);
int32_t GetGearNumberA(uint16_t unitKind);
int32_t GetGearNumberB(uint16_t unitKind);
int32_t GetGearNumberC(uint16_t unitKind);
int32_t GetGearNumberD(uint16_t unitKind);
int32_t GetGearKindValue(uint16_t unitKind);

// Unit and model numbers.
int32_t GetUnitObjectNumber(int degree, int32_t fixedModel, uint16_t unitKind, bool cityMode);
float GetPilotModelHeight(int32_t model);
float GetPilotMoveSpeed();
float GetUnitModelScale(int32_t number, bool altMode);

// Small number helpers.
float RandomBetween(float a, float b);
// The point moved in x and z by whole random amounts of at most n (n at least 10).
void RandomPointNear(D3DVECTOR& out, const D3DVECTOR& point, int n);
// White (0xFFFFFF) with an alpha in the top byte: 0 a triangle wave over the period; 1 fade in,
// hold, fade out within the period; 2 fade in over the period, then stay; 3 fade out, then stay clear.
uint32_t CalcFadeAlpha(float time, int mode, float period, float hold);
// Bit 1: left and right were swapped; bit 2: top and bottom.
int NormalizeRect(RECT& rect);
int GetButtonIndexForType(int type);
int GetTableIndex(bool flag, int n);
int GetTableIndex2(bool flag, int n);
int CapPlus30(int n, bool flag);
// The engine effect and the attachment model drawn with a craft of those unit kind bits; 0 for none.
int32_t GetUnitEngineEffectNumber(uint16_t unitKind);
int32_t GetUnitAttachmentNumber(uint16_t unitKind);
// Whether the cursor lies in the main window's client area.
bool IsCursorInClient();
// Truncated toward zero and held within int32's range; NaN gives 0.
int32_t TruncToInt32(double value);
double TruncateDecimals(double x, int places);
double RoundToHundredths(double x);
int32_t CalcLogScale(int level);

// Vector helpers.
// The angle whose cosine is the dot product of the two (unit) vectors.
float AngleBetweenVectors(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
// Up turned by angle about the side axis (direction x up), normalised. Returns out.
D3DXVECTOR3& RotateAboutSideAxis(D3DXVECTOR3& out, const D3DXVECTOR3& direction, const D3DXVECTOR3& up,
                                 float angle);
// out = normalise(v + 2d * normal) with d the dot product of v (or -v with negate) and the
// normal. Returns d.
float ReflectVector(D3DXVECTOR3& out, const D3DXVECTOR3& v, const D3DXVECTOR3& normal, bool negate);
