// Loading a model archive: the .X file's frames, meshes, animation and skins, the archive's
// textures, and the bounds.
#include "engine/XModel.h"

#include "data/GameData.h"
#include "data/InfoCache.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "net/ConnectionServices.h"
#include "platform/ByteReader.h"
#include "platform/D3DXTexture.h"
#include "platform/DebugOut.h"
#include "platform/XFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Craft body models 12xxxxxx belong to the item 08xxxxxx; only items with this attribute bit
// carry every colour texture of their archive.
constexpr int32_t kCraftBodyFirst = 12000000;
constexpr int32_t kCraftBodyLast = 12999999;
// Subtracted from a craft body's model number to get its item number: 12000123 gives 8000123.
constexpr int32_t kCraftBodyItemOffset = 4000000;
constexpr uint32_t kItemAllColourTextures = 0x200000;

// Animation key kinds of the file.
enum : uint32_t
{
    KEY_ROTATION = 0,
    KEY_SCALE = 1,
    KEY_POSITION = 2,
    KEY_MATRIX = 4,
};

// Takes the pointer by reference so that the caller's own copy becomes null and a second call does
// nothing. A null pointer is accepted.
template <typename T>
void ReleaseObject(T*& object)
{
    if (object) object->Release();
    object = nullptr;
}

// A type that cannot be read comes back as an empty string. That equals none of the names the
// loader compares with, so such an object is passed over like one of an unknown type.
std::string TypeOf(IDirectXFileData* data)
{
    const char* type = nullptr;
    return SUCCEEDED(data->GetType(&type)) && type ? type : "";
}

// Asks for the length first, then fills a buffer of that size. An unnamed object and a failed call
// both give an empty string, which FindFrame never matches.
std::string NameOf(IDirectXFileObject* object)
{
    DWORD length = 0;
    if (FAILED(object->GetName(nullptr, &length)) || length == 0) return {};
    std::string name(length, '\0');
    if (FAILED(object->GetName(name.data(), &length))) return {};
    // The reported length counts the terminating zero, which must not stay in the string or
    // comparisons with plain names would fail: "Body" reports 5 and keeps 4 characters.
    name.resize(length ? length - 1 : 0);
    return name;
}

// The null member name asks for the object's whole data. A failure gives a default reader and no
// error code, so callers have to check the reader itself.
orv::ByteReader DataOf(IDirectXFileData* data)
{
    DWORD size = 0;
    void* bytes = nullptr;
    if (FAILED(data->GetData(nullptr, &size, &bytes))) return {};
    return orv::ByteReader(bytes, size);
}

// Does not check for short data; the caller must test in.ok() before using the result.
D3DXMATRIX ReadMatrix(orv::ByteReader& in)
{
    D3DXMATRIX m;
    // The sixteen floats lie one after another in row order from _11, so index 5 is _22.
    for (int i = 0; i < 16; ++i) (&m._11)[i] = in.read<float>();
    return m;
}

// The frame itself, then its children (each with its own subtree), by exact name.
XMODEL_FRAME* FindFrame(XMODEL_FRAME* frame, const std::string& name)
{
    if (name.empty()) return nullptr; // an unnamed frame is named by nothing
    // The frame is tested before its subtree and the first match ends the search, so of several
    // frames with one name the first in ChildInOrder's order wins.
    if (frame->strName == name) return frame;
    for (size_t i = 0; i < frame->Children.size(); ++i)
        if (XMODEL_FRAME* found = FindFrame(frame->ChildInOrder(i), name)) return found;
    return nullptr;
}

// The parent owns the new frame. The returned pointer stays valid while more children are added,
// because growing the vector moves only the owning pointers. AnimatedFrames, animation targets and
// bone bindings all depend on that fixed address.
XMODEL_FRAME* AddChildFrame(XMODEL_FRAME* parent, std::string name, BYTE animation)
{
    auto frame = std::make_unique<XMODEL_FRAME>();
    frame->strName = std::move(name);
    frame->bAnimation = animation;
    parent->Children.push_back(std::move(frame));
    return parent->Children.back().get();
}

// Calls visit(child object) for every child of a data object, stopping at the first failure.
template <typename Visit>
HRESULT ForEachChild(IDirectXFileData* data, Visit visit)
{
    IDirectXFileObject* child = nullptr;
    HRESULT hr = S_OK;
    // A failing GetNextObject is taken as the end of the children, not as an error; only a failure
    // from visit reaches the caller.
    while (SUCCEEDED(hr) && SUCCEEDED(data->GetNextObject(&child)))
    {
        hr = visit(child);
        // The child is released as soon as visit returns, so visit must not keep the bare pointer.
        child->Release();
    }
    return hr;
}

} // namespace

// The steps of CXModel::Load, with access to the model's fields.
class CXModelLoader
{
public:
    explicit CXModelLoader(CXModel& model) : m_Model(model) {}

    // Turns one data object into frames, meshes or keys below parent, choosing by its type name.
    // Frames lead back here for their children, so the model's tree follows the nesting of the
    // file. Objects of other types return S_OK and are ignored without stopping the load.
    HRESULT LoadNode(IDirectXFileData* data, XMODEL_ELEMENT& element, XMODEL_FRAME* parent)
    {
        const std::string type = TypeOf(data);
        if (type == "Mesh") return LoadMeshObject(data, parent);
        if (type == "FrameTransformMatrix")
        {
            orv::ByteReader in = DataOf(data);
            const D3DXMATRIX m = ReadMatrix(in);
            // Checked before the assignment, so a matrix cut short leaves the parent's matrices as
            // they were.
            if (!in.ok()) return Damaged("frame matrix");
            parent->mLocal = parent->mFileLocal = m;
            return S_OK;
        }
        if (type == "AnimationSet")
        {
            // The set becomes a frame marked as animation that carries the set's name, with one
            // node below it for each of its animations. Other children of the set are skipped.
            XMODEL_FRAME* set = AddChildFrame(parent, NameOf(data), 1);
            return ForEachChild(data,
                                [&](IDirectXFileObject* child)
                                {
                                    IDirectXFileData* animation = child->AsData();
                                    if (!animation || TypeOf(animation) != "Animation") return S_OK;
                                    return LoadAnimation(animation, element, set);
                                });
        }
        if (type == "Animation") return LoadAnimation(data, element, parent);
        if (type == "Frame")
        {
            // The frame joins the tree before its children are visited, because its matrix, meshes
            // and subframes are all attached to it.
            XMODEL_FRAME* frame = AddChildFrame(parent, NameOf(data), 0);
            return ForEachChild(data,
                                [&](IDirectXFileObject* child)
                                {
                                    IDirectXFileData* nested = child->AsData();
                                    return nested ? LoadNode(nested, element, frame) : S_OK;
                                });
        }
        return S_OK;
    }

    // Gathers one animation into a node: a reference gives the frame it moves, key blocks fill its
    // key lists, and a nested Frame is loaded below it. The children may come in any order, as
    // each is handled alone.
    HRESULT LoadAnimation(IDirectXFileData* data, XMODEL_ELEMENT& element, XMODEL_FRAME* parent)
    {
        // The node keeps no name: a bone or target of the same name means the frame, not the node.
        XMODEL_FRAME* node = AddChildFrame(parent, {}, 1);
        // A non-owning pointer; the tree owns the node. One entry here is enough for
        // UpdateFixedPoseReach to treat the model as having no fixed pose.
        element.AnimatedFrames.push_back(node);
        return ForEachChild(data,
                            [&](IDirectXFileObject* child)
                            {
                                if (IDirectXFileDataReference* reference = child->AsReference())
                                    return BindTarget(reference, element, node);
                                IDirectXFileData* nested = child->AsData();
                                // TypeOf uses its argument unchecked, so a child that is not a
                                // data object gets an empty type here and falls through to S_OK.
                                const std::string type = nested ? TypeOf(nested) : "";
                                if (type == "Frame") return LoadNode(nested, element, node);
                                if (type == "AnimationKey") return LoadKeys(nested, node);
                                return S_OK;
                            });
    }

    // Builds the mesh apart from the tree and hands it to the parent only at the end, so a failure
    // leaves no half-filled mesh behind in the frame. A mesh without bones keeps the loaded object
    // in pMesh; a skinned one keeps it in pSourceMesh and gets a dynamic clone as pMesh.
    HRESULT LoadMeshObject(IDirectXFileData* data, XMODEL_FRAME* parent)
    {
        auto mesh = std::make_unique<XMODEL_MESH>();
        mesh->strName = NameOf(data);
        ID3DXBuffer* adjacency = nullptr;
        ID3DXBuffer* materials = nullptr;
        DWORD materialCount = 0;
        ID3DXMesh* loaded = nullptr;
        HRESULT hr = D3DXLoadSkinMeshFromXof(data, D3DXMESH_MANAGED, m_Model.m_pd3dDevice, &adjacency, &materials,
                                             nullptr, &materialCount, &mesh->pSkinInfo, &loaded);
        // A mesh without data is no error: nothing is added and the rest of the file is still
        // loaded.
        if (hr == D3DXERR_LOADEDMESHHASNODATA) return S_OK;
        if (FAILED(hr)) return hr;
        const DWORD* adjacent = static_cast<const DWORD*>(adjacency->GetBufferPointer());
        // Copied out because the buffer is released next. The size is in bytes and there are three
        // entries for each face: 10 faces take 120 bytes, giving 30 entries.
        mesh->Adjacency.assign(adjacent, adjacent + adjacency->GetBufferSize() / sizeof(DWORD));
        ReleaseObject(adjacency);

        const DWORD bones = mesh->pSkinInfo->GetNumBones();
        if (bones == 0)
        {
            mesh->pMesh = loaded;
            // From here on a null pSkinInfo marks a mesh without bones; BindBones,
            // UpdateFixedPoseReach and the picking code all test for it.
            ReleaseObject(mesh->pSkinInfo);
        }
        else
        {
            mesh->pSourceMesh = loaded;
            // Keeps the largest bone count met so far, as the meshes share one matrix array:
            // meshes of 12, 30 and 20 bones leave 30.
            m_Model.m_dwMaxBones = std::max(m_Model.m_dwMaxBones, bones);
            // Stays null until BindBones runs, because a bone may name a frame that comes later in
            // the file.
            mesh->BoneMatrixPointers.assign(bones, nullptr);
            for (DWORD i = 0; i < bones; ++i) mesh->BoneOffsets.push_back(*mesh->pSkinInfo->GetBoneOffsetMatrix(i));
            hr = loaded->CloneMeshFVF(D3DXMESH_DYNAMIC, loaded->GetFVF(), m_Model.m_pd3dDevice, &mesh->pMesh);
            if (FAILED(hr))
            {
                ReleaseObject(materials);
                return hr;
            }
            DWORD entries = 0;
            // The first call, without a table, only reports the number of entries; the second
            // fills the table sized from it.
            mesh->pMesh->GetAttributeTable(nullptr, &entries);
            mesh->AttributeTable.resize(entries);
            mesh->pMesh->GetAttributeTable(mesh->AttributeTable.data(), &entries);
            mesh->dwAttributeCount = entries;
            IDirect3DIndexBuffer9* indices = nullptr;
            if (SUCCEEDED(mesh->pMesh->GetIndexBuffer(&indices)))
            {
                mesh->pSkinInfo->GetMaxFaceInfluences(indices, mesh->pMesh->GetNumFaces(), &mesh->dwMaxFaceInfluences);
                // GetIndexBuffer added a reference, which is given back here.
                indices->Release();
            }
            m_Model.m_BoneMatrices.resize(m_Model.m_dwMaxBones);
        }

        // Materials and Textures run in parallel and hold at least one entry, so a mesh without
        // materials gets a plain white one and a null texture.
        if (!materials || materialCount == 0)
        {
            D3DMATERIAL9 plain{};
            plain.Diffuse = plain.Ambient = {1.0f, 1.0f, 1.0f, 0.0f};
            mesh->Materials.push_back(plain);
            mesh->Textures.push_back(nullptr);
            mesh->dwMaterialCount = 1;
        }
        else
        {
            const auto* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
            for (DWORD i = 0; i < materialCount; ++i)
            {
                D3DMATERIAL9 material = records[i].MatD3D;
                // Ambient colour is forced to white whatever the file says; its alpha and the
                // other material colours stay as stored.
                material.Ambient.r = material.Ambient.g = material.Ambient.b = 1.0f;
                mesh->Materials.push_back(material);
                // A null result is stored too, since skipping it would shift later textures onto
                // the wrong materials. A texture that is found comes with a reference of its own
                // for this mesh.
                mesh->Textures.push_back(FindArchiveTexture(records[i].pTextureFilename));
            }
            mesh->dwMaterialCount = materialCount;
        }
        // Released only after the loop, because the texture names are read out of this buffer.
        ReleaseObject(materials);
        // Without bones there is one subset for each material, so three materials give three. A
        // skinned mesh keeps the count taken from its attribute table.
        if (bones == 0) mesh->dwAttributeCount = mesh->dwMaterialCount;
        parent->Meshes.push_back(std::move(mesh));
        return S_OK;
    }

    // Ties each bone to the frame of the same name. Must run after the whole file is read, since
    // it searches the finished tree from the root.
    void BindBones(XMODEL_FRAME* frame, XMODEL_ELEMENT& element)
    {
        for (const auto& mesh : frame->Meshes)
        {
            if (!mesh->pSkinInfo) continue;
            for (DWORD i = 0; i < mesh->BoneMatrixPointers.size(); ++i)
            {
                const char* bone = mesh->pSkinInfo->GetBoneName(i);
                XMODEL_FRAME* target = bone ? FindFrame(element.pRoot.get(), bone) : nullptr;
                if (!target) DbgOut("model bone without frame skipped: %s\n", bone ? bone : "");
                // Stores the address of the frame's matrix, not its value, so later updates of
                // mCombined are seen without binding again. A bone without a frame stays null and
                // does not fail the load, so readers of these pointers must expect null.
                mesh->BoneMatrixPointers[i] = target ? &target->mCombined : nullptr;
            }
        }
        for (const auto& child : frame->Children) BindBones(child.get(), element);
    }

    // Mesh centres are the mean of their vertices in model space (the origin itself not counted);
    // the element's radius reaches the farthest vertex from the model origin, its centre stays 0.
    HRESULT ComputeBounds(XMODEL_FRAME* frame, const D3DXMATRIX& parent, XMODEL_ELEMENT& element, float& farthest)
    {
        D3DXMATRIX matrix;
        // The frame's own matrix is applied first, then its ancestors'. The product is passed down
        // to the children as their parent matrix.
        D3DXMatrixMultiply(&matrix, &frame->mLocal, &parent);
        for (const auto& mesh : frame->Meshes)
        {
            // For a skinned mesh this is the clone, which at load time still holds the unposed
            // vertices of its source.
            ID3DXMesh* source = mesh->pMesh ? mesh->pMesh : mesh->pSourceMesh;
            void* data = nullptr;
            HRESULT hr = source->LockVertexBuffer(D3DLOCK_READONLY, &data);
            if (FAILED(hr)) return hr;
            const DWORD stride = source->GetNumBytesPerVertex();
            orv::ByteReader in(data, size_t(source->GetNumVertices()) * stride);
            // Collected first because the radius needs the centre, which is known only once all
            // vertices have been added up.
            std::vector<D3DXVECTOR3> counted;
            for (DWORD v = 0; v < source->GetNumVertices(); ++v)
            {
                // A reader over one whole vertex: the position comes first, and whatever follows
                // it in the stride is passed over.
                orv::ByteReader vertex(in.take(stride));
                D3DXVECTOR3 p{vertex.read<float>(), vertex.read<float>(), vertex.read<float>()}; // braces: read in order
                // The zero test looks at the stored position, before the frame matrix is applied.
                if (!vertex.ok() || (p.x == 0.0f && p.y == 0.0f && p.z == 0.0f)) continue;
                D3DXVec3TransformCoord(&p, &p, &matrix);
                counted.push_back(p);
            }
            source->UnlockVertexBuffer();
            D3DXVECTOR3 sum(0, 0, 0);
            for (const D3DXVECTOR3& p : counted) sum += p;
            // With an identity matrix, vertices (2,0,0) and (4,0,0) give centre (3,0,0) and
            // fRadius 1, while farthest becomes 16 and so the element's radius 4. A mesh with no
            // counted vertex gets centre and radius zero.
            mesh->vCenter = counted.empty() ? D3DXVECTOR3(0, 0, 0) : sum / static_cast<float>(counted.size());
            float fromCentre = 0.0f;
            for (const D3DXVECTOR3& p : counted)
            {
                const D3DXVECTOR3 d = p - mesh->vCenter;
                // Squared lengths are compared and the root is taken once at the end. The value in
                // farthest runs through the whole recursion, so the first caller must start it at
                // zero.
                fromCentre = std::max(fromCentre, D3DXVec3LengthSq(&d));
                farthest = std::max(farthest, D3DXVec3LengthSq(&p));
            }
            mesh->fRadius = std::sqrt(fromCentre);
        }
        for (const auto& child : frame->Children)
        {
            const HRESULT hr = ComputeBounds(child.get(), matrix, element, farthest);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    }

private:
    // Logs the reason and returns the failure in one step. The code then passes up through
    // ForEachChild and LoadNode until Load drops the new element.
    static HRESULT Damaged(const char* what)
    {
        DbgOut("model animation rejected: %s\n", what);
        return E_INVALIDARG;
    }

    HRESULT BindTarget(IDirectXFileDataReference* reference, XMODEL_ELEMENT& element, XMODEL_FRAME* node)
    {
        IDirectXFileData* resolved = nullptr;
        if (FAILED(reference->Resolve(&resolved))) return Damaged("reference names no object");
        const bool isFrame = TypeOf(resolved) == "Frame";
        const std::string name = NameOf(resolved);
        resolved->Release();
        // A reference to something other than a Frame is ignored, while a Frame that cannot be
        // found, or a second one, rejects the model.
        if (!isFrame) return S_OK;
        if (node->pAnimatedTarget) return Damaged("second target");
        // Searches only the part of the tree loaded so far, so the target frame has to come before
        // its animation in the file.
        XMODEL_FRAME* target = name.empty() ? nullptr : FindFrame(element.pRoot.get(), name);
        if (!target) return Damaged("target frame not found");
        node->pAnimatedTarget = target;
        return S_OK;
    }

    // A block holds the key kind and the key count, then for each key its time, its number of
    // values and the values as floats.
    HRESULT LoadKeys(IDirectXFileData* data, XMODEL_FRAME* node)
    {
        orv::ByteReader in = DataOf(data);
        const uint32_t kind = in.read<uint32_t>();
        const uint32_t count = in.read<uint32_t>();
        // Every key takes at least its time and value count.
        if (!in.needRecords(count, 8)) return Damaged("key count");
        // Shared by the four kinds: values is how many floats the kind needs, and store turns them
        // into the key's own field.
        auto readKeys = [&](auto& keys, uint32_t values, auto store) -> HRESULT
        {
            // Each kind may fill its list once for a node; a second block would otherwise replace
            // the first.
            if (!keys.empty()) return Damaged("second key block of one kind");
            keys.resize(count);
            for (auto& key : keys)
            {
                key.dwTime = in.read<uint32_t>();
                const uint32_t given = in.read<uint32_t>();
                // A key may carry more values than its kind needs, but not fewer. A position key
                // that states 4 values has 3 read and the last 4 bytes skipped.
                if (given < values || !in.needRecords(given, 4)) return Damaged("key values");
                // Sized for the matrix kind, the largest of the four.
                float v[16];
                for (uint32_t i = 0; i < values; ++i) v[i] = in.read<float>();
                in.skip(size_t(given - values) * 4);
                store(key, v);
            }
            // Catches reads inside the loop that ran past the data, such as a missing key time.
            return in.ok() ? S_OK : Damaged("keys");
        };
        switch (kind)
        {
        case KEY_ROTATION:
            // Stored (w, x, y, z) in the file, kept (x, y, z, w).
            return readKeys(node->RotationKeys, 4, [](XMODEL_ROTATION_KEY& k, const float* v)
                            { k.qRotation = D3DXQUATERNION(v[1], v[2], v[3], v[0]); });
        case KEY_SCALE:
            return readKeys(node->ScaleKeys, 3,
                            [](XMODEL_SCALE_KEY& k, const float* v) { k.vScale = D3DXVECTOR3(v[0], v[1], v[2]); });
        case KEY_POSITION:
            return readKeys(node->PositionKeys, 3, [](XMODEL_POSITION_KEY& k, const float* v)
                            { k.vPosition = D3DXVECTOR3(v[0], v[1], v[2]); });
        case KEY_MATRIX:
            return readKeys(node->MatrixKeys, 16,
                            [](XMODEL_MATRIX_KEY& k, const float* v) { k.mMatrix = D3DXMATRIX(v); });
        default:
            return Damaged("unknown key kind");
        }
    }

    // Texture names are base names looked up among the archive's own loaded textures, byte for
    // byte; a name with a path never matches an entry and never reaches the file system.
    IDirect3DTexture9* FindArchiveTexture(const char* name)
    {
        if (!name || !*name || !m_Model.m_pArchive) return nullptr;
        for (size_t k = 0; k < m_Model.m_byTextureCount; ++k)
        {
            if (!m_Model.m_TextureLoadFlags[k] || !m_Model.m_ArchiveTextures[k]) continue;
            // Entry 0 is the .X file, so texture slot k belongs to entry k + 1.
            if (m_Model.m_ArchiveEntries[k + 1].strName != name) continue;
            // The caller gets a reference of its own, so a mesh can keep its texture after the
            // model's slot is released.
            m_Model.m_ArchiveTextures[k]->AddRef();
            return m_Model.m_ArchiveTextures[k];
        }
        return nullptr;
    }

    CXModel& m_Model;
};

// Reads the archive's entries, creates the textures, builds a new element from the .X data, then
// puts it in place of the current one and measures it. Up to the swap m_Elements is untouched, so
// an unreadable .X file does not cost the model its earlier element.
HRESULT CXModel::Load(CGameData* pArchive, int32_t modelNumber)
{
    if (!pArchive) return E_INVALIDARG;
    auto element = std::make_unique<XMODEL_ELEMENT>();
    // Set before any mesh is loaded, because FindArchiveTexture finds nothing without it.
    m_pArchive = pArchive;

    // An effect model keeps its archive's name: the effect drawing finds its entry by it. The
    // folder is resolved through the name itself, as the archive's path was.
    const std::string& path = pArchive->GetPath();
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string inEffectFolder;
    // Clearing first leaves the name empty for models outside the effect folder, and also supplies
    // the terminating zero, which the copy below does not write.
    std::memset(m_szFileName, 0, sizeof(m_szFileName));
    if (GetResourcePath(inEffectFolder, IDS_FOLDER_EFF, name) && inEffectFolder == path)
        name.copy(m_szFileName, std::min(sizeof(m_szFileName) - 1, name.size()));

    // The entries as the archive holds them, in name order: the .X file, then the textures. The
    // texture slots are counted in a byte, so an archive's textures beyond 255 are not used.
    std::vector<XMODEL_ARCHIVE_ENTRY> entries;
    for (CGameDataEntry* entry = pArchive->GetFirst(); entry && entries.size() < 256; entry = pArchive->GetNext())
        entries.push_back({std::string(entry->GetName()), entry->GetData(), entry->GetSize()});
    if (entries.empty())
    {
        DbgOut("model archive %s holds no X file\n", path.c_str());
        return E_FAIL;
    }
    const size_t count = entries.size();
    m_ArchiveEntries = std::move(entries);
    // Flag k belongs to texture slot k, that is to entry k + 1.
    std::vector<DWORD> loadFlags(count, 1);
    if (modelNumber >= kCraftBodyFirst && modelNumber <= kCraftBodyLast)
    {
        const ITEM_INFO* item = g_pInfoCache ? g_pInfoCache->GetItemInfo(modelNumber - kCraftBodyItemOffset) : nullptr;
        // Switches off all slots but the first and the last. With 6 entries there are slots 0 to
        // 4, and 1, 2 and 3 are cleared; with 3 entries or fewer nothing is. A missing cache or
        // item counts as lacking the bit.
        if (!item || !(item->Flags & kItemAllColourTextures))
            for (size_t k = 1; k + 3 <= count; ++k) loadFlags[k] = 0;
    }

    CXModelLoader loader(*this);
    IDirectXFile* file = nullptr;
    IDirectXFileEnumObject* enumeration = nullptr;
    HRESULT hr = DirectXFileCreate(&file);
    // Both template sets have to be registered before the enumeration is created, or the parser
    // would not know the types in the file.
    if (SUCCEEDED(hr)) hr = file->RegisterTemplates(XFILE_STANDARD_TEMPLATES, XFILE_STANDARD_TEMPLATES_SIZE);
    if (SUCCEEDED(hr)) hr = file->RegisterTemplates(XFILE_SKINNING_TEMPLATES, XFILE_SKINNING_TEMPLATES_SIZE);
    if (SUCCEEDED(hr))
    {
        DXFILELOADMEMORY memory{m_ArchiveEntries[0].pData, m_ArchiveEntries[0].nSize};
        hr = file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &enumeration);
    }

    // Records whether the new element has reached m_Elements, so that the failure path knows
    // whether to take it out again.
    bool linked = false;
    if (SUCCEEDED(hr))
    {
        // The new textures replace those of an earlier load; its meshes keep their own references.
        for (size_t k = 0; k < m_ArchiveTextures.size(); ++k)
            if (k < m_TextureLoadFlags.size() && m_TextureLoadFlags[k] && m_ArchiveTextures[k]) m_ArchiveTextures[k]->Release();
        // Must follow the release loop above, which still needs the old flags.
        m_TextureLoadFlags = std::move(loadFlags);
        // Fits a byte because at most 256 entries were collected, one of them the .X file.
        m_byTextureCount = static_cast<BYTE>(count - 1);
        m_ArchiveTextures.assign(count > 1 ? count - 1 : 1, nullptr);
        // Textures come before the meshes, which look them up by name while loading. Slots with a
        // cleared flag stay null, and a single texture that cannot be created fails the whole
        // load.
        for (size_t j = 1; j < count && SUCCEEDED(hr); ++j)
        {
            if (!m_TextureLoadFlags[j - 1]) continue;
            const XMODEL_ARCHIVE_ENTRY& entry = m_ArchiveEntries[j];
            if (FAILED(D3DXCreateTextureFromFileInMemory(m_pd3dDevice, entry.pData, entry.nSize, &m_ArchiveTextures[j - 1])))
            {
                AddSystemMessage("资源文件载入错误.生成对象中断", 0x00FFF6, 10);
                hr = E_FAIL;
            }
        }
    }
    if (SUCCEEDED(hr))
    {
        IDirectXFileData* data = nullptr;
        while (SUCCEEDED(hr) && SUCCEEDED(enumeration->GetNextDataObject(&data)))
        {
            hr = loader.LoadNode(data, *element, element->pRoot.get());
            data->Release();
        }
    }
    // Ownership moves into m_Elements below; this pointer stays valid and identifies the element
    // if it has to be removed again.
    XMODEL_ELEMENT* loaded = element.get();
    if (SUCCEEDED(hr))
    {
        loader.BindBones(loaded->pRoot.get(), *loaded);
        // The old element goes only now, when the new one has been read and bound.
        UnloadElement();
        m_Elements.insert(m_Elements.begin(), std::move(element));
        linked = true;
        m_pCurrentElement = loaded;
        m_pRootFrame = loaded->pRoot.get();

        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        float farthest = 0.0f;
        hr = loader.ComputeBounds(loaded->pRoot.get(), identity, *loaded, farthest);
        if (SUCCEEDED(hr))
        {
            loaded->fRadius = std::sqrt(farthest);
            loaded->vCenter = D3DXVECTOR3(0, 0, 0);
            m_fRadius = loaded->fRadius;
            m_vCenter = loaded->vCenter;
        }
    }
    if (SUCCEEDED(hr))
    {
        // Owners of old draw with the projection a load leaves; a model of no size leaves none,
        // since its planes would not be numbers.
        if (m_pd3dDevice && m_fRadius > 0.0f)
        {
            D3DXMATRIX projection;
            // Near and far planes scale with the model: a radius of 64 gives 1 and 12800.
            D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 1.0f, m_fRadius / 64.0f, m_fRadius * 200.0f);
            m_pd3dDevice->SetTransform(D3DTS_PROJECTION, &projection);
        }
        loaded->fCurrentTime = 0.0f;
        D3DXMatrixTranslation(&loaded->pRoot->mLocal, -m_vCenter.x, -m_vCenter.y, -m_vCenter.z);
        loaded->pRoot->mFileLocal = loaded->pRoot->mLocal;
    }

    // The data is used only during the load, so the pointers are dropped on success and failure
    // alike. The names stay.
    for (XMODEL_ARCHIVE_ENTRY& entry : m_ArchiveEntries) entry.pData = nullptr;
    ReleaseObject(enumeration);
    ReleaseObject(file);
    if (FAILED(hr))
    {
        if (linked)
            for (auto it = m_Elements.begin(); it != m_Elements.end(); ++it)
                if (it->get() == loaded)
                {
                    m_Elements.erase(it);
                    break;
                }
        // Clears the model's raw pointers, which would otherwise still name the removed element.
        if (m_pCurrentElement == loaded)
        {
            m_pCurrentElement = nullptr;
            m_pRootFrame = nullptr;
        }
    }
    for (const auto& e : m_Elements)
    {
        D3DXMatrixIdentity(&e->pRoot->mLocal);
        D3DXMatrixIdentity(&e->pRoot->mTranslation);
    }
    // Reached after a failure too, since the set of elements may have changed by then.
    UpdateFixedPoseReach();
    return hr;
}

// Finds how far the model reaches from its origin when nothing can move its vertices. A negative
// value means there is no such bound, and MayHitRay then rules nothing out; it is set first so
// that both early returns leave it.
void CXModel::UpdateFixedPoseReach()
{
    m_fFixedPoseReach = -1.0f;
    float reach = 0.0f;
    for (const auto& element : m_Elements)
    {
        if (!element->AnimatedFrames.empty()) return;
        // An explicit stack replaces recursion; the order of visits does not matter, as one
        // skinned mesh anywhere settles the answer.
        std::vector<const XMODEL_FRAME*> stack{element->pRoot.get()};
        while (!stack.empty())
        {
            const XMODEL_FRAME* frame = stack.back();
            stack.pop_back();
            for (const auto& mesh : frame->Meshes)
                if (mesh->pSkinInfo) return;
            for (const auto& child : frame->Children) stack.push_back(child.get());
        }
        // Element radii are all measured from the model origin, so the largest covers them all.
        reach = std::max(reach, element->fRadius);
    }
    m_fFixedPoseReach = reach;
}
