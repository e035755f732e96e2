#pragma once
// The DirectX-File-shaped reader of .X model files: a file object that learns templates, and an
// enumeration over the top-level data objects of one file held in memory (text, binary, or either
// one deflate-compressed). A data object has a template type, an optional name, its members packed
// as the template lays them out (GetData), and child objects: nested data objects and references
// to named objects elsewhere in the file.
//
// Objects are reference counted like the other platform objects: every Create/Get that hands one
// out adds a reference the caller releases. Children stay valid while their enumeration lives.

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>

// Where the enumeration reads from; only memory is offered.
using DXFILELOADOPTIONS = DWORD;
constexpr DXFILELOADOPTIONS DXFILELOAD_FROMMEMORY = 0x2;

struct DXFILELOADMEMORY
{
    const void* lpMemory;
    DWORD dSize;
};

constexpr HRESULT MAKE_DXFILEERR(uint32_t code)
{
    return static_cast<HRESULT>(0x88760000u | code);
}
constexpr HRESULT DXFILEERR_BADOBJECT = MAKE_DXFILEERR(850);
constexpr HRESULT DXFILEERR_BADVALUE = MAKE_DXFILEERR(851);
constexpr HRESULT DXFILEERR_BADTYPE = MAKE_DXFILEERR(852);
constexpr HRESULT DXFILEERR_NOTFOUND = MAKE_DXFILEERR(854);
constexpr HRESULT DXFILEERR_NOTDONEYET = MAKE_DXFILEERR(855);
constexpr HRESULT DXFILEERR_FILENOTFOUND = MAKE_DXFILEERR(856);
constexpr HRESULT DXFILEERR_BADFILETYPE = MAKE_DXFILEERR(859);
constexpr HRESULT DXFILEERR_BADFILEVERSION = MAKE_DXFILEERR(860);
constexpr HRESULT DXFILEERR_BADFILEFLOATSIZE = MAKE_DXFILEERR(861);
constexpr HRESULT DXFILEERR_BADFILE = MAKE_DXFILEERR(863);
constexpr HRESULT DXFILEERR_PARSEERROR = MAKE_DXFILEERR(864);
constexpr HRESULT DXFILEERR_NOMOREOBJECTS = MAKE_DXFILEERR(868);
constexpr HRESULT DXFILEERR_BADDATAREFERENCE = MAKE_DXFILEERR(870);
constexpr HRESULT DXFILEERR_BADARRAYSIZE = MAKE_DXFILEERR(872);
constexpr HRESULT DXFILEERR_BADDATAREFERENCE_NAME = MAKE_DXFILEERR(873);
constexpr HRESULT DXFILEERR_NOMOREDATA = MAKE_DXFILEERR(874);

// The template blocks of this reader (text X files of template definitions only): the standard
// mesh, frame, material and animation templates, and the skinning templates. Registering them
// lets files that do not define their own templates be read.
extern const char XFILE_STANDARD_TEMPLATES[];
extern const DWORD XFILE_STANDARD_TEMPLATES_SIZE;
extern const char XFILE_SKINNING_TEMPLATES[];
extern const DWORD XFILE_SKINNING_TEMPLATES_SIZE;

class IDirectXFileData;
class IDirectXFileDataReference;

// A child of a data object: either a nested data object or a reference.
class IDirectXFileObject
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // The object's name with its terminator; *pdwBufLen is the buffer size in, the length used out
    // (the size needed when pstrNameBuf is null). An unnamed object gives "".
    virtual HRESULT GetName(char* pstrNameBuf, DWORD* pdwBufLen) = 0;
    // The same object seen as a data object or a reference; null when it is the other kind.
    // These add no reference.
    virtual IDirectXFileData* AsData() = 0;
    virtual IDirectXFileDataReference* AsReference() = 0;

protected:
    ~IDirectXFileObject() = default;
};

class IDirectXFileData : public IDirectXFileObject
{
public:
    // The name of the object's template ("Mesh", "Frame", ...).
    virtual HRESULT GetType(const char** ppTemplateName) = 0;
    // The members packed in template order without padding: WORD 2 bytes, DWORD and FLOAT 4,
    // DOUBLE 8, CHAR, UCHAR and BYTE 1, arrays inline, STRING a pointer to a NUL-terminated text
    // owned by the object. szMember null gives all of them; a member name gives that member alone.
    virtual HRESULT GetData(const char* szMember, DWORD* pcbSize, void** ppvData) = 0;
    // The children in file order; DXFILEERR_NOMOREOBJECTS after the last.
    virtual HRESULT GetNextObject(IDirectXFileObject** ppChildObj) = 0;

protected:
    ~IDirectXFileData() = default;
};

class IDirectXFileDataReference : public IDirectXFileObject
{
public:
    // The top-level or nested data object of the referenced name (the first one in file order).
    virtual HRESULT Resolve(IDirectXFileData** ppDataObj) = 0;

protected:
    ~IDirectXFileDataReference() = default;
};

class IDirectXFileEnumObject
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // The top-level data objects in file order; DXFILEERR_NOMOREOBJECTS after the last.
    virtual HRESULT GetNextDataObject(IDirectXFileData** ppDataObj) = 0;

protected:
    ~IDirectXFileEnumObject() = default;
};

class IDirectXFile
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Parses a whole file of its data: the whole file is read at once, so a damaged file fails here
    // with one diagnostic line. The memory need not outlive the call.
    virtual HRESULT CreateEnumObject(const void* pvSource, DXFILELOADOPTIONS dwLoadOptions,
                                     IDirectXFileEnumObject** ppEnumObj) = 0;
    // Learns the templates of an X file that holds only template definitions.
    virtual HRESULT RegisterTemplates(const void* pvData, DWORD cbSize) = 0;

protected:
    ~IDirectXFile() = default;
};

HRESULT DirectXFileCreate(IDirectXFile** lplpDirectXFile);
