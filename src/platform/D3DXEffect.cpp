/*
 * Parses an effect's text into parameters and techniques, builds a backend program for each pass,
 * and then runs those passes for the caller. Creation either yields a fully built effect or
 * releases everything and reports the reason as text. In use the order is Begin, BeginPass,
 * drawing, EndPass, End. Setters store values in the shared parameter list at any time, and while
 * a pass is running they also push them to the device and backend. The effect holds a reference on
 * its device and on each texture set into it.
 */
#include "platform/D3DXEffect.h"

#include "platform/D3DXMesh.h"
#include "platform/d3d/Device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The extra byte carries the terminating zero, so the buffer can be read as a C string. Returns
// null if the buffer cannot be made; otherwise the caller owns the one returned.
ID3DXBuffer* TextBuffer(const std::string& text)
{
    ID3DXBuffer* buffer = nullptr;
    if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(text.size() + 1), &buffer))) return nullptr;
    std::memcpy(buffer->GetBufferPointer(), text.c_str(), text.size() + 1);
    return buffer;
}

struct Parameter
{
    std::string name;
    bool texture = false;
    std::vector<float> values; // floats: their count fixed by the declaration
    IDirect3DBaseTexture9* bound = nullptr; // textures: one reference held
    int stage = 0;
};

struct Pass
{
    std::string vertex, fragment;
    orv::ResourceId program = 0;
};

struct Technique
{
    std::string name;
    std::vector<Pass> passes;
};

struct EffectFile
{
    // Held by pointer so each parameter and technique stays at one address while the lists grow or
    // the file is moved; handles and technique_ point into them.
    std::vector<std::unique_ptr<Parameter>> parameters;
    std::vector<std::unique_ptr<Technique>> techniques;
};

// Reads the declarations; false with the line's reason in `error`.
bool ParseEffect(const std::string& text, EffectFile& file, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0, textures = 0;
    std::string pendingVertex;
    // Returns false so that a caller can write "return fail(...)". The number is that of the last
    // line read, so an unclosed block reports the end of the text, not the line that opened it.
    auto fail = [&](const std::string& why)
    {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    // Gathers raw lines up to one that starts with the end word in its first column; an indented
    // end word is taken as program text. Lines starting with '#' are kept here, so GLSL directives
    // reach the program.
    auto block = [&](const char* end, std::string& out)
    {
        while (std::getline(lines, line))
        {
            ++number;
            if (line.rfind(end, 0) == 0) return true;
            out += line + "\n";
        }
        return false;
    };
    while (std::getline(lines, line))
    {
        ++number;
        std::istringstream words(line);
        std::string keyword, name;
        words >> keyword;
        if (keyword.empty() || keyword[0] == '#') continue;
        if (keyword == "float" || keyword == "texture" || keyword == "technique")
        {
            if (!(words >> name)) return fail("a name is missing");
        }
        if (keyword == "float")
        {
            int count = 1;
            std::string countText;
            if (words >> countText) count = std::atoi(countText.c_str());
            // Text that is not a number reads as 0 through atoi and is refused here too. Without a
            // count the parameter has one value.
            if (count < 1 || count > 64) return fail("a float count must be 1 to 64");
            auto parameter = std::make_unique<Parameter>();
            parameter->name = name;
            parameter->values.assign(static_cast<size_t>(count), 0.0f);
            file.parameters.push_back(std::move(parameter));
        }
        else if (keyword == "texture")
        {
            auto parameter = std::make_unique<Parameter>();
            parameter->name = name;
            parameter->texture = true;
            // Stages follow declaration order among textures alone: texture A, float F, texture B
            // gives A stage 0 and B stage 1.
            parameter->stage = textures++;
            file.parameters.push_back(std::move(parameter));
        }
        else if (keyword == "technique")
        {
            file.techniques.push_back(std::make_unique<Technique>());
            file.techniques.back()->name = name;
        }
        else if (keyword == "vertex")
        {
            pendingVertex.clear();
            if (!block("endvertex", pendingVertex)) return fail("the vertex program has no end");
        }
        else if (keyword == "pass")
        {
            if (file.techniques.empty()) return fail("a pass outside a technique");
            Pass pass;
            pass.vertex = std::move(pendingVertex);
            // A moved-from string has no promised content, so it is emptied here. A vertex program
            // thus serves only the one pass after it, and the next pass without its own gets an
            // empty one.
            pendingVertex.clear();
            if (!block("endpass", pass.fragment)) return fail("the pass has no end");
            file.techniques.back()->passes.push_back(std::move(pass));
        }
        else
            return fail("unknown declaration \"" + keyword + "\"");
    }
    if (file.techniques.empty()) return fail("no technique");
    return true;
}

class Effect final : public ID3DXEffect
{
public:
    Effect(orv::Device& device, EffectFile file) : device_(device), file_(std::move(file)) { device_.AddRef(); }

    // Builds every pass's program; false with the backend's reason.
    bool Build(std::string& log)
    {
        for (auto& technique : file_.techniques)
            for (Pass& pass : technique->passes)
            {
                // Stops at the first program that fails, leaving the reason in the log; the
                // creator then releases the effect, which cleans up the programs already made.
                pass.program = device_.Backend().CreateProgram(pass.vertex, pass.fragment, log);
                if (!pass.program) return false;
            }
        // The first technique in the file is current until SetTechnique picks another. Parsing has
        // refused a file without one, so front() is valid.
        technique_ = file_.techniques.front().get();
        return true;
    }

    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        if (--refs_ > 0) return refs_;
        delete this;
        return 0;
    }
    D3DXHANDLE GetTechniqueByName(const char* name) override
    {
        // The handle is the technique's own name text, owned by the effect and valid only while it
        // lives. With duplicate names the first one wins.
        for (auto& technique : file_.techniques)
            if (name && technique->name == name) return technique->name.c_str();
        return nullptr;
    }
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) override
    {
        if (parent) return nullptr;
        Parameter* parameter = Find(name);
        return parameter ? parameter->name.c_str() : nullptr;
    }
    HRESULT SetTechnique(D3DXHANDLE handle) override
    {
        // Matches by text, not by pointer, so a plain name works as well as a handle. An unknown
        // name leaves the current technique as it was.
        for (auto& technique : file_.techniques)
            if (handle && technique->name == handle)
            {
                technique_ = technique.get();
                return D3D_OK;
            }
        return D3DERR_INVALIDCALL;
    }
    HRESULT SetFloat(D3DXHANDLE handle, float value) override { return SetFloatArray(handle, &value, 1); }
    HRESULT SetFloatArray(D3DXHANDLE handle, const float* values, UINT count) override
    {
        Parameter* parameter = Find(handle);
        if (!parameter || parameter->texture || !values) return D3DERR_INVALIDCALL;
        // Copies no more than the declared count and leaves the rest alone: for a parameter of 4,
        // passing 2 changes the first two values and passing 6 ignores the last two.
        std::copy_n(values, std::min<size_t>(count, parameter->values.size()), parameter->values.begin());
        return Refresh();
    }
    HRESULT SetTexture(D3DXHANDLE handle, IDirect3DBaseTexture9* texture) override
    {
        Parameter* parameter = Find(handle);
        if (!parameter || !parameter->texture) return D3DERR_INVALIDCALL;
        // The new reference is taken before the old one is dropped, so setting the same texture
        // again cannot free it in between. Null just clears the parameter.
        if (texture) texture->AddRef();
        if (parameter->bound) parameter->bound->Release();
        parameter->bound = texture;
        if (pass_) device_.SetTexture(static_cast<DWORD>(parameter->stage), texture);
        return Refresh();
    }
    HRESULT Begin(UINT* passes, DWORD) override
    {
        if (passes) *passes = static_cast<UINT>(technique_->passes.size());
        begun_ = true;
        return D3D_OK;
    }
    HRESULT BeginPass(UINT index) override
    {
        if (!begun_ || index >= technique_->passes.size()) return D3DERR_INVALIDCALL;
        pass_ = &technique_->passes[index];
        // Every texture parameter is set, unset ones as null, so that no earlier texture stays on
        // a stage this effect declares.
        for (auto& parameter : file_.parameters)
            if (parameter->texture) device_.SetTexture(static_cast<DWORD>(parameter->stage), parameter->bound);
        return Refresh();
    }
    HRESULT CommitChanges() override { return Refresh(); }
    HRESULT EndPass() override
    {
        if (!pass_) return D3DERR_INVALIDCALL;
        pass_ = nullptr;
        // Program 0 with no uniforms ends the use of the pass's program. The textures set on the
        // device's stages are left there.
        device_.Backend().UseProgram(0, {});
        return D3D_OK;
    }
    HRESULT End() override
    {
        if (pass_) EndPass();
        begun_ = false;
        return D3D_OK;
    }
    // The textures it holds must not outlive the device's reset.
    HRESULT OnLostDevice() override
    {
        // Ends a running pass first, so its program is out of use before the textures go. Float
        // values survive, but textures have to be set again afterwards.
        End();
        for (auto& parameter : file_.parameters)
            if (parameter->bound)
            {
                parameter->bound->Release();
                parameter->bound = nullptr;
            }
        return D3D_OK;
    }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    // Private, so an effect is destroyed only through Release. The device reference goes last
    // because ending the pass and destroying the programs still need its backend.
    ~Effect()
    {
        OnLostDevice();
        for (auto& technique : file_.techniques)
            for (Pass& pass : technique->passes) device_.Backend().DestroyProgram(pass.program);
        device_.Release();
    }
    Parameter* Find(const char* name)
    {
        for (auto& parameter : file_.parameters)
            if (name && parameter->name == name) return parameter.get();
        return nullptr;
    }
    // Hands the running pass's program its current values.
    HRESULT Refresh()
    {
        // Outside a pass there is nothing to update: the stored values go out in full at the next
        // BeginPass.
        if (!pass_) return D3D_OK;
        std::vector<orv::ProgramUniform> uniforms;
        // A float goes with its values and stage -1, a texture with no values and its stage
        // number.
        for (auto& parameter : file_.parameters)
            uniforms.push_back({parameter->name, parameter->texture ? std::vector<float>{} : parameter->values,
                                parameter->texture ? parameter->stage : -1});
        device_.Backend().UseProgram(pass_->program, uniforms);
        return D3D_OK;
    }

    orv::Device& device_;
    EffectFile file_;
    ULONG refs_ = 1;
    Technique* technique_ = nullptr;
    Pass* pass_ = nullptr;
    bool begun_ = false;
};
} // namespace

HRESULT D3DXCreateEffect(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataLen, const void*, void*, DWORD,
                         void*, ID3DXEffect** ppEffect, ID3DXBuffer** ppErrors)
{
    if (ppErrors) *ppErrors = nullptr;
    if (!ppEffect) return D3DERR_INVALIDCALL;
    *ppEffect = nullptr;
    // Only this layer's own device has the backend needed here; a null or foreign device casts to
    // null and is refused.
    auto* device = dynamic_cast<orv::Device*>(pDevice);
    if (!device || !pSrcData) return D3DERR_INVALIDCALL;
    auto reject = [ppErrors](const std::string& why)
    {
        if (ppErrors) *ppErrors = TextBuffer(why);
        return E_FAIL;
    };
    if (!device->Backend().RunsPrograms()) return reject("this device runs no shader programs");
    EffectFile file;
    std::string error;
    if (!ParseEffect(std::string(static_cast<const char*>(pSrcData), SrcDataLen), file, error)) return reject(error);
    auto* effect = new Effect(*device, std::move(file));
    if (!effect->Build(error))
    {
        // Drops the sole reference, which deletes the effect and gives back its device reference.
        // The reason lives in a local string, so it outlasts the effect.
        effect->Release();
        return reject(error);
    }
    *ppEffect = effect;
    return D3D_OK;
}
