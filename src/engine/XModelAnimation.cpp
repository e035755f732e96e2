// Keyframe sampling: each animation node gives its target frame a new local matrix for the
// element's current time.
#include "engine/XModel.h"

#include <cmath>

namespace
{

// Ticks of the file's key times per second of animation time.
constexpr float kKeyTicksPerSecond = 160.0f;

struct Bracket
{
    size_t k1 = 0, k2 = 0;
    float factor = 0.0f;
};

// k2 is the first key later than t and k1 the one before it; with no later key both are 0.
template <typename Key>
Bracket FindBracket(const std::vector<Key>& keys, float& t, float time)
{
    t = std::fmod(time, static_cast<float>(keys.back().dwTime));
    Bracket b;
    for (size_t i = 0; i < keys.size(); ++i)
        if (static_cast<float>(keys[i].dwTime) > t)
        {
            b.k2 = i;
            b.k1 = i ? i - 1 : 0;
            break;
        }
    const float t1 = static_cast<float>(keys[b.k1].dwTime), t2 = static_cast<float>(keys[b.k2].dwTime);
    if (t1 != t2) b.factor = (t - t1) / (t2 - t1);
    return b;
}

void SampleKeys(XMODEL_FRAME& node, float time)
{
    XMODEL_FRAME* target = node.pAnimatedTarget;
    if (!target) return;
    float t = 0.0f;
    if (!node.MatrixKeys.empty())
    {
        const Bracket b = FindBracket(node.MatrixKeys, t, time);
        target->mLocal = node.MatrixKeys[b.factor > 0.5f ? b.k2 : b.k1].mMatrix;
        return;
    }
    D3DXMATRIX m, step;
    D3DXMatrixIdentity(&m);
    bool animated = false;
    if (!node.ScaleKeys.empty())
    {
        const Bracket b = FindBracket(node.ScaleKeys, t, time);
        const D3DXVECTOR3& s1 = node.ScaleKeys[b.k1].vScale;
        const D3DXVECTOR3& s2 = node.ScaleKeys[b.k2].vScale;
        const D3DXVECTOR3 s = s1 + (s2 - s1) * b.factor;
        D3DXMatrixMultiply(&m, &m, D3DXMatrixScaling(&step, s.x, s.y, s.z));
        animated = true;
    }
    if (!node.RotationKeys.empty())
    {
        const Bracket b = FindBracket(node.RotationKeys, t, time);
        D3DXQUATERNION q;
        D3DXQuaternionSlerp(&q, &node.RotationKeys[b.k1].qRotation, &node.RotationKeys[b.k2].qRotation, b.factor);
        // The files' rotations turn the other way round from the matrix helpers'.
        q.w = -q.w;
        D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationQuaternion(&step, &q));
        animated = true;
    }
    if (!node.PositionKeys.empty())
    {
        const Bracket b = FindBracket(node.PositionKeys, t, time);
        const D3DXVECTOR3& p1 = node.PositionKeys[b.k1].vPosition;
        const D3DXVECTOR3& p2 = node.PositionKeys[b.k2].vPosition;
        const D3DXVECTOR3 p = p1 + (p2 - p1) * b.factor;
        D3DXMatrixMultiply(&m, &m, D3DXMatrixTranslation(&step, p.x, p.y, p.z));
        animated = true;
    }
    else
    {
        const D3DXMATRIX& file = target->mFileLocal;
        D3DXMatrixMultiply(&m, &m, D3DXMatrixTranslation(&step, file._41, file._42, file._43));
    }
    if (animated) target->mLocal = m;
}

} // namespace

void CXModel::SetAnimationTime(float time)
{
    for (const auto& element : m_Elements)
    {
        element->fCurrentTime = time * kKeyTicksPerSecond;
        for (auto it = element->AnimatedFrames.rbegin(); it != element->AnimatedFrames.rend(); ++it)
            SampleKeys(**it, element->fCurrentTime);
    }
}
