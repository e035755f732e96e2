// Picking a model with a ray or a screen point: the nearest face hit over the frames' meshes.
#include "engine/XModel.h"

#include "faces/UiServices.h"
#include "platform/ByteReader.h"
#include "platform/D3D9.h"

#include <algorithm>
#include <cmath>

namespace
{

// The face's corners in the mesh's own index width and vertex stride.
bool ReadFace(ID3DXMesh* mesh, DWORD face, D3DXVECTOR3 (&corners)[3])
{
    if (face >= mesh->GetNumFaces()) return false;
    // The index width sets where a face begins: with 16-bit indices face 5 starts at byte 5 * 3 *
    // 2 = 30, with 32-bit ones at byte 60.
    const size_t width = (mesh->GetOptions() & D3DXMESH_32BIT) ? 4 : 2;
    const DWORD stride = mesh->GetNumBytesPerVertex();
    void* indices = nullptr;
    if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices))) return false;
    DWORD index[3] = {};
    orv::ByteReader in(indices, size_t(mesh->GetNumFaces()) * 3 * width);
    in.skip(size_t(face) * 3 * width);
    for (DWORD& i : index) i = width == 4 ? in.read<uint32_t>() : in.read<uint16_t>();
    // Unlocked before the result is checked, so the failing path does not leave the buffer locked.
    mesh->UnlockIndexBuffer();
    if (!in.ok()) return false;
    void* vertices = nullptr;
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertices))) return false;
    bool ok = true;
    for (int c = 0; c < 3; ++c)
    {
        // A fresh reader for each corner, because the three indices may point anywhere in the
        // buffer, backwards as well.
        orv::ByteReader vertex(vertices, size_t(mesh->GetNumVertices()) * stride);
        vertex.skip(size_t(index[c]) * stride);
        corners[c] = D3DXVECTOR3{vertex.read<float>(), vertex.read<float>(), vertex.read<float>()}; // braces: read in order
        ok = ok && vertex.ok();
    }
    mesh->UnlockVertexBuffer();
    return ok;
}

// The hit face's normal in world space; left zero when the buffers cannot be read.
void FaceNormal(ID3DXMesh* mesh, DWORD face, const D3DXMATRIX& world, D3DXVECTOR3& normal)
{
    D3DXVECTOR3 v[3];
    if (!ReadFace(mesh, face, v)) return;
    // Moving the corners and not a finished normal keeps the result perpendicular to the face
    // under uneven scales too.
    for (D3DXVECTOR3& p : v) D3DXVec3TransformCoord(&p, &p, &world);
    const D3DXVECTOR3 a = v[0] - v[1], b = v[1] - v[2];
    // The winding decides the side: (0,0,0), (1,0,0), (0,1,0) give edges (-1,0,0) and (1,-1,0) and
    // the normal (0,0,1).
    D3DXVec3Cross(&normal, &a, &b);
    D3DXVec3Normalize(&normal, &normal);
}

} // namespace

// The picking steps, with access to the model's fields.
class CXModelPicker
{
public:
    // Dereferences the device, so callers must have checked that it is not null.
    CXModelPicker(CXModel& model) : m_Model(model), m_Device(*model.m_pd3dDevice) {}

    // Ray picks search a child with meshes only when its first mesh's sphere comes near the point.
    bool IsNear(const XMODEL_FRAME* child, const D3DXVECTOR3& point, float range) const
    {
        // A child without meshes has no sphere to test, so it passes and its own children are
        // still looked at.
        if (child->Meshes.empty()) return true;
        const XMODEL_MESH& mesh = *child->Meshes.back();
        D3DXVECTOR3 centre;
        // The centre was computed in model space with the frame matrices already applied, so only
        // the world matrix is left to apply.
        D3DXVec3TransformCoord(&centre, &mesh.vCenter, &m_Model.m_mWorld);
        const D3DXVECTOR3 offset = centre - point;
        // Compares the distance to the sphere's surface: a centre 10 away with radius 4 passes for
        // range 7 but not for range 5. A child that fails is skipped with its whole subtree.
        return D3DXVec3Length(&offset) - mesh.fRadius < range;
    }

    // Refreshes the combined matrices of just the frames PickFrame will visit, as both use the
    // same IsNear test. Skipped subtrees keep their old matrices, so point and range must be the
    // same in both calls.
    void UpdateNear(XMODEL_FRAME* frame, const D3DXMATRIX& parent, const D3DXVECTOR3& point, float range)
    {
        D3DXMatrixMultiply(&frame->mCombined, &frame->mLocal, &parent);
        // mTranslation is multiplied last, so it acts after the parent's matrix and not in the
        // frame's own axes.
        D3DXMatrixMultiply(&frame->mCombined, &frame->mCombined, &frame->mTranslation);
        for (size_t i = 0; i < frame->Children.size(); ++i)
        {
            XMODEL_FRAME* child = frame->ChildInOrder(i);
            if (IsNear(child, point, range)) UpdateNear(child, frame->mCombined, point, range);
        }
    }

    XMODEL_PICK_RESULT PickFrame(XMODEL_FRAME* frame, const D3DXMATRIX& ray, const D3DXVECTOR3& point, float range,
                                 BOOL wantNormal)
    {
        XMODEL_PICK_RESULT best;
        // PickMesh reads the world matrix back from the device, so it has to be set before the
        // meshes are tested.
        if (!frame->Meshes.empty()) m_Device.SetTransform(D3DTS_WORLD, &frame->mCombined);
        for (auto it = frame->Meshes.rbegin(); it != frame->Meshes.rend(); ++it)
            Keep(best, PickMesh(**it, ray, wantNormal));
        for (size_t i = 0; i < frame->Children.size(); ++i)
        {
            XMODEL_FRAME* child = frame->ChildInOrder(i);
            if (IsNear(child, point, range)) Keep(best, PickFrame(child, ray, point, range, wantNormal));
        }
        return best;
    }

    // Unlike PickFrame this searches the children without a distance test, so the matrices of the
    // whole tree must be current.
    XMODEL_PICK_RESULT PickScreenFrame(XMODEL_FRAME* frame, float x, float y)
    {
        XMODEL_PICK_RESULT best;
        if (!frame->Meshes.empty()) m_Device.SetTransform(D3DTS_WORLD, &frame->mCombined);
        for (auto it = frame->Meshes.rbegin(); it != frame->Meshes.rend() && (*it)->pMesh; ++it)
            Keep(best, PickScreenMesh(**it, x, y));
        for (size_t i = 0; i < frame->Children.size(); ++i) Keep(best, PickScreenFrame(frame->ChildInOrder(i), x, y));
        return best;
    }

    static void Keep(XMODEL_PICK_RESULT& best, const XMODEL_PICK_RESULT& candidate)
    {
        // On equal distances the result found first stays. A mesh that was missed hands in a
        // default result.
        if (best.fDistance > candidate.fDistance) best = candidate;
    }

private:
    XMODEL_PICK_RESULT PickMesh(XMODEL_MESH& mesh, const D3DXMATRIX& ray, BOOL wantNormal)
    {
        XMODEL_PICK_RESULT result;
        if (mesh.pSkinInfo)
        {
            // The skinned copy holds the last drawn pose in world space; it is not skinned again.
            m_Model.FillBoneMatrices(mesh);
            D3DXMATRIX identity;
            D3DXMatrixIdentity(&identity);
            m_Device.SetTransform(D3DTS_WORLD, &identity);
        }
        if (!mesh.pMesh) return result;
        D3DXMATRIX world, m;
        // Either the frame's matrix set by PickFrame or the identity set just above for a skinned
        // mesh.
        m_Device.GetTransform(D3DTS_WORLD, &world);
        D3DXMatrixMultiply(&m, &world, &ray);
        // A matrix that cannot be inverted counts as a miss.
        if (!D3DXMatrixInverse(&m, nullptr, &m)) return result;
        // The ray matrix takes world space to a space where the ray starts at zero and runs along
        // +z. Rows 4 and 3 of the inverse are that start and direction in mesh space: an identity
        // ray and a mesh moved by (0,0,5) give origin (0,0,-5) and direction (0,0,1).
        const D3DXVECTOR3 origin(m._41, m._42, m._43), direction(m._31, m._32, m._33);
        if (!Intersect(mesh, origin, direction, result)) return result;
        // The face index was stored by the Intersect call just above, so it belongs to this mesh.
        if (wantNormal) FaceNormal(mesh.pMesh, m_Model.m_LastHit.dwFace, world, result.vNormal);
        return result;
    }

    XMODEL_PICK_RESULT PickScreenMesh(XMODEL_MESH& mesh, float x, float y)
    {
        XMODEL_PICK_RESULT result;
        UINT width = GetAppBackBufferWidth(), height = GetAppBackBufferHeight();
        if (width == 0 || height == 0)
        {
            // Without an application (tools, tests) the viewport stands for the back buffer.
            D3DVIEWPORT9 viewport{};
            m_Device.GetViewport(&viewport);
            width = viewport.Width;
            height = viewport.Height;
        }
        D3DXMATRIX projection, world, view, m;
        m_Device.GetTransform(D3DTS_PROJECTION, &projection);
        // These values are divisors below; without a screen size or a usable projection nothing
        // can be hit.
        if (width == 0 || height == 0 || projection._11 == 0.0f || projection._22 == 0.0f) return result;
        // Turns pixels into view-space slopes at depth 1: x = 600 on a width of 800 gives 0.5, and
        // with _11 = 2 the slope is 0.25. The y term is negated because screen y grows downwards.
        const float vx = (2.0f * x / static_cast<float>(width) - 1.0f) / projection._11;
        const float vy = -(2.0f * y / static_cast<float>(height) - 1.0f) / projection._22;
        m_Device.GetTransform(D3DTS_WORLD, &world);
        m_Device.GetTransform(D3DTS_VIEW, &view);
        D3DXMatrixMultiply(&m, &world, &view);
        if (!D3DXMatrixInverse(&m, nullptr, &m)) return result;
        // The view-space vector (vx, vy, 1) taken into mesh space. It is left unnormalised, so
        // fDistance is the view depth whatever the mesh's scale, and hits in different frames can
        // be compared.
        const D3DXVECTOR3 direction(vx * m._11 + vy * m._21 + m._31, vx * m._12 + vy * m._22 + m._32,
                                    vx * m._13 + vy * m._23 + m._33);
        const D3DXVECTOR3 origin(m._41, m._42, m._43);
        if (!Intersect(mesh, origin, direction, result)) return result;
        const D3DXVECTOR3 local = origin + direction * result.fDistance;
        D3DXVec3TransformCoord(&result.vPoint, &local, &world);
        FaceNormal(mesh.pMesh, m_Model.m_LastHit.dwFace, world, result.vNormal);
        return result;
    }

    bool Intersect(XMODEL_MESH& mesh, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, XMODEL_PICK_RESULT& result)
    {
        BOOL hit = FALSE;
        // Filled apart from m_LastHit, so a miss leaves the previous hit in place. Each mesh that
        // is hit overwrites m_LastHit, so dwFace must be read straight after a successful call.
        XMODEL_LAST_HIT last;
        if (FAILED(D3DXIntersect(mesh.pMesh, &origin, &direction, &hit, &last.dwFace, &last.fU, &last.fV, &last.fDistance,
                                 nullptr, nullptr)) ||
            !hit)
            return false;
        m_Model.m_LastHit = last;
        result.fDistance = last.fDistance;
        return true;
    }

    CXModel& m_Model;
    IDirect3DDevice9& m_Device;
};

// Returns the nearest hit over all elements, or a default result without a device. With
// updateFirst unset the frames are tested with the combined matrices they already hold.
XMODEL_PICK_RESULT CXModel::Pick(D3DXMATRIX rayMatrix, const D3DXVECTOR3& point, float range, BOOL updateFirst,
                                 BOOL wantNormal)
{
    XMODEL_PICK_RESULT result;
    if (!m_pd3dDevice) return result;
    CXModelPicker picker(*this);
    for (const auto& element : m_Elements)
    {
        if (updateFirst) picker.UpdateNear(element->pRoot.get(), m_mWorld, point, range);
        CXModelPicker::Keep(result, picker.PickFrame(element->pRoot.get(), rayMatrix, point, range, wantNormal));
    }
    return result;
}

XMODEL_PICK_RESULT CXModel::PickScreen(float x, float y, BOOL updateFirst)
{
    XMODEL_PICK_RESULT result;
    if (!m_pd3dDevice) return result;
    CXModelPicker picker(*this);
    for (const auto& element : m_Elements)
    {
        // Updates the whole tree, because PickScreenFrame visits all of it.
        if (updateFirst) UpdateFrameMatrices(element->pRoot.get(), m_mWorld);
        CXModelPicker::Keep(result, picker.PickScreenFrame(element->pRoot.get(), x, y));
    }
    return result;
}

// A cheap test ahead of picking that may err only towards true: false means the ray passes the
// model's bounding sphere by. Animated or skinned models, and matrices whose last column is not
// (0,0,0,1), always get true.
bool CXModel::MayHitRay(const D3DXMATRIX& world, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) const
{
    if (m_fFixedPoseReach < 0.0f || world._14 != 0.0f || world._24 != 0.0f || world._34 != 0.0f || world._44 != 1.0f)
        return true;
    // The world matrix stretches no vector more than the square root of its rows' largest
    // absolute Gram row sum: exact for rotations and even scales, safe for any other matrix.
    const D3DXVECTOR3 rows[3] = {{world._11, world._12, world._13}, {world._21, world._22, world._23},
                                 {world._31, world._32, world._33}};
    // For an even scale of 2 each row gives 4 with itself and 0 with the others, so stretch is 4
    // and its root 2; a fixed reach of 10 then becomes 20.021.
    float stretch = 0.0f;
    for (const D3DXVECTOR3& row : rows)
    {
        float sum = 0.0f;
        for (const D3DXVECTOR3& other : rows) sum += std::fabs(D3DXVec3Dot(&row, &other));
        stretch = std::max(stretch, sum);
    }
    // A little room for the rounding of the face tests.
    const float reach = m_fFixedPoseReach * std::sqrt(stretch) * 1.001f + 0.001f;
    const D3DXVECTOR3 toCentre = D3DXVECTOR3(world._41, world._42, world._43) - origin;
    const float along = D3DXVec3Dot(&direction, &direction);
    // Written as a negation so that a direction that is not a number takes this exit as well as
    // one of zero length.
    if (!(along > 0.0f)) return true;
    // Faces are hit only ahead of the origin: the nearest point of the ray to the centre.
    const float t = std::max(0.0f, D3DXVec3Dot(&toCentre, &direction) / along);
    // The direction need not be normalised, as t was divided by its squared length. For direction
    // (0,0,2) and toCentre (3,0,10), t is 20 / 4 = 5 and the offset (3,0,0), so a reach of 2 is a
    // miss.
    const D3DXVECTOR3 offset = toCentre - direction * t;
    return !(D3DXVec3LengthSq(&offset) > reach * reach);
}
