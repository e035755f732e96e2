/*
 * Fills the GL function table from the context current on the calling thread, then works out which
 * optional features it offers. Required entry points come first because the extension query itself
 * goes through the table. Missing optional ones leave a false flag or a null pointer and do not
 * fail the load.
 */
#include "platform/gl/GlApi.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace orv
{
namespace
{
// Matches whole words only, since one extension's name can be the start of another's: a hit counts
// only between spaces or the ends of the list. A null list holds nothing.
bool HasExtension(const char* list, const char* name)
{
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)) != nullptr; at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}
} // namespace

bool GlApi::Load(const char** missing)
{
// Stops at the first name that cannot be found. `missing` must not be null; it receives a string
// literal, which stays valid.
#define ORV_GL_LOAD(name)                                                                                    \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));                              \
    if (!name)                                                                                               \
    {                                                                                                        \
        *missing = "gl" #name;                                                                               \
        return false;                                                                                        \
    }
    ORV_GL_REQUIRED(ORV_GL_LOAD)
#undef ORV_GL_LOAD
    const char* extensions = reinterpret_cast<const char*>(GetString(GL_EXTENSIONS));
    // ORV_GL_NO_S3TC=1 takes the path of drivers without S3TC, which decodes DXT images on upload.
    const char* noS3tc = std::getenv("ORV_GL_NO_S3TC");
    // Only the exact value "1" turns compression off; "0" leaves it to the driver.
    s3tc = HasExtension(extensions, "GL_EXT_texture_compression_s3tc") &&
           !(noS3tc && std::strcmp(noS3tc, "1") == 0);
    anisotropic = HasExtension(extensions, "GL_EXT_texture_filter_anisotropic") ||
                  HasExtension(extensions, "GL_ARB_texture_filter_anisotropic");
    radialFog = HasExtension(extensions, "GL_NV_fog_distance");
    if (HasExtension(extensions, "GL_ARB_robustness"))
        GetGraphicsResetStatus = reinterpret_cast<decltype(GetGraphicsResetStatus)>(
            SDL_GL_GetProcAddress("glGetGraphicsResetStatusARB"));
    // Null where the driver has no such function, so callers test it before use.
    ProvokingVertex = reinterpret_cast<decltype(ProvokingVertex)>(SDL_GL_GetProcAddress("glProvokingVertex"));
    return true;
}

} // namespace orv
