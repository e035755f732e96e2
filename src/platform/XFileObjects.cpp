// The DirectX-File-shaped objects over a parsed file: each handle shares the parsed tree, so
// children and references stay valid for as long as any handle lives.
#include "platform/XFile.h"

#include "platform/DebugOut.h"
#include "platform/RefCounted.h"
#include "platform/XFileFormat.h"

#include <cstring>

namespace
{
using namespace orv::xfile;

// The parsed tree and the templates behind it, allocated once per enumeration. The enumerator and
// the handles made from it hold this by shared_ptr, which is what lets them pass plain DataObject
// pointers around.
struct SharedFile
{
    // Starts as a copy of the registered templates and then takes in those the file defines
    // itself, so a file's own templates do not leak into the DirectXFile that opened it.
    TemplateMap templates;
    ParsedFile file;
};

// Size query and copy in one call. A null buffer asks for the size, terminator included: "Body"
// gives 5 and an unnamed object gives 1. A buffer that is too short fails without a partial copy
// and leaves the caller's length as it was.
HRESULT CopyName(const std::string& name, char* buffer, DWORD* length)
{
    if (!length) return E_INVALIDARG;
    const DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (!buffer)
    {
        *length = needed;
        return S_OK;
    }
    if (*length < needed) return E_INVALIDARG;
    std::memcpy(buffer, name.c_str(), needed);
    *length = needed;
    return S_OK;
}

class FileData final : public orv::RefCounted<IDirectXFileData>
{
public:
    FileData(std::shared_ptr<SharedFile> file, DataObject* object) : m_File(std::move(file)), m_pObject(object) {}

    HRESULT GetName(char* buffer, DWORD* length) override { return CopyName(m_pObject->name, buffer, length); }
    IDirectXFileData* AsData() override { return this; }
    IDirectXFileDataReference* AsReference() override { return nullptr; }

    // Hands out a pointer into the parsed tree, not a copy, so it must not be used after the last
    // handle on the file is gone.
    HRESULT GetType(const char** type) override
    {
        if (!type) return E_INVALIDARG;
        *type = m_pObject->type.c_str();
        return S_OK;
    }

    // Returns pointers into the object's packed bytes without copying. A null member asks for the
    // whole block; otherwise the name is looked up among the places ReadMembers recorded, which
    // cover the object's own members but not those inside nested structures. For a Mesh of 3
    // vertices, "nVertices" is 4 bytes at offset 0, "vertices" 36 bytes at 4 and "nFaces" 4 bytes
    // at 40.
    HRESULT GetData(const char* member, DWORD* size, void** data) override
    {
        if (!size || !data) return E_INVALIDARG;
        if (!member)
        {
            *size = static_cast<DWORD>(m_pObject->data.size());
            *data = m_pObject->data.data();
            return S_OK;
        }
        for (const MemberPlace& place : m_pObject->places)
            if (place.name == member)
            {
                *size = place.size;
                *data = m_pObject->data.data() + place.offset;
                return S_OK;
            }
        return DXFILEERR_NOTFOUND;
    }

    // Defined further down because it creates a FileReference, which is not declared yet.
    HRESULT GetNextObject(IDirectXFileObject** child) override;

private:
    std::shared_ptr<SharedFile> m_File;
    // Points into the tree that m_File keeps alive; not owned here.
    DataObject* m_pObject;
    // The position belongs to the handle, not the object: two handles on one object walk its
    // children independently, and starting over takes a new handle.
    size_t m_nNextChild = 0;
};

class FileReference final : public orv::RefCounted<IDirectXFileDataReference>
{
public:
    FileReference(std::shared_ptr<SharedFile> file, std::string name) : m_File(std::move(file)), m_strName(std::move(name))
    {
    }

    HRESULT GetName(char* buffer, DWORD* length) override { return CopyName(m_strName, buffer, length); }
    IDirectXFileData* AsData() override { return nullptr; }
    IDirectXFileDataReference* AsReference() override { return this; }

    // Looks the name up when asked rather than during parsing, so a reference may name an object
    // that comes later in the file. The result is a fresh handle whose child walk starts at the
    // beginning.
    HRESULT Resolve(IDirectXFileData** data) override
    {
        if (!data) return E_INVALIDARG;
        auto it = m_File->file.byName.find(m_strName);
        if (it == m_File->file.byName.end()) return DXFILEERR_BADDATAREFERENCE;
        *data = new FileData(m_File, it->second);
        return S_OK;
    }

private:
    std::shared_ptr<SharedFile> m_File;
    std::string m_strName;
};

HRESULT FileData::GetNextObject(IDirectXFileObject** child)
{
    if (!child) return E_INVALIDARG;
    if (m_nNextChild >= m_pObject->children.size()) return DXFILEERR_NOMOREOBJECTS;
    DataObject::Child& next = m_pObject->children[m_nNextChild++];
    // A child is either a nested object or just the name of one; an empty object pointer marks the
    // second kind.
    if (next.object)
        *child = new FileData(m_File, next.object.get());
    else
        *child = new FileReference(m_File, next.reference);
    return S_OK;
}

// Walks the top-level objects in file order; nested ones are reached through
// FileData::GetNextObject.
class FileEnum final : public orv::RefCounted<IDirectXFileEnumObject>
{
public:
    explicit FileEnum(std::shared_ptr<SharedFile> file) : m_File(std::move(file)) {}

    HRESULT GetNextDataObject(IDirectXFileData** data) override
    {
        if (!data) return E_INVALIDARG;
        if (m_nNext >= m_File->file.objects.size()) return DXFILEERR_NOMOREOBJECTS;
        *data = new FileData(m_File, m_File->file.objects[m_nNext++].get());
        return S_OK;
    }

private:
    std::shared_ptr<SharedFile> m_File;
    size_t m_nNext = 0;
};

class DirectXFile final : public orv::RefCounted<IDirectXFile>
{
public:
    HRESULT CreateEnumObject(const void* source, DXFILELOADOPTIONS options, IDirectXFileEnumObject** enumObject) override
    {
        if (!source || !enumObject || options != DXFILELOAD_FROMMEMORY) return E_INVALIDARG;
        const auto* memory = static_cast<const DXFILELOADMEMORY*>(source);
        // A null pointer with size 0 passes this check and is left for ParseFile to judge as an
        // empty input.
        if (!memory->lpMemory && memory->dSize) return E_INVALIDARG;
        auto shared = std::make_shared<SharedFile>();
        shared->templates = m_Templates;
        std::string error;
        if (!ParseFile({static_cast<const uint8_t*>(memory->lpMemory), memory->dSize}, shared->templates, &shared->file,
                       error))
        {
            DbgOut("X file rejected: %s\n", error.c_str());
            return DXFILEERR_BADFILE;
        }
        *enumObject = new FileEnum(std::move(shared));
        return S_OK;
    }

    HRESULT RegisterTemplates(const void* data, DWORD size) override
    {
        if (!data) return E_INVALIDARG;
        // ParseFile changes the map as it goes, even when it fails later, so it works on a copy
        // and a rejected block leaves the registered templates untouched.
        TemplateMap learned = m_Templates;
        std::string error;
        // Passing no ParsedFile makes the parser refuse a data object of a known template here.
        if (!ParseFile({static_cast<const uint8_t*>(data), size}, learned, nullptr, error))
        {
            DbgOut("X templates rejected: %s\n", error.c_str());
            return DXFILEERR_BADFILE;
        }
        m_Templates = std::move(learned);
        return S_OK;
    }

private:
    TemplateMap m_Templates;
};

} // namespace

HRESULT DirectXFileCreate(IDirectXFile** file)
{
    if (!file) return E_INVALIDARG;
    *file = new DirectXFile();
    return S_OK;
}
