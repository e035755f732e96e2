// Shader programs of the effects: built from their sources, and used in place of the fixed
// texture stages (and, with a vertex source, the fixed vertex stage) while an effect's pass runs.
#include "platform/gl/GlBackend.h"


namespace orv
{
namespace
{
// Appends GL's info log to log on failure, so messages from both stages can collect in one string;
// a success leaves log alone.
bool Compile(GlApi& gl, GLuint shader, const std::string& source, std::string& log)
{
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char buffer[1024] = {};
    gl.GetShaderInfoLog(shader, sizeof buffer - 1, nullptr, buffer);
    log += buffer;
    return false;
}
} // namespace

// Calls GL directly instead of going through Defer, so it must run on the context's thread.
// Returns the GL program name as the id, or 0 with a non-empty log.
ResourceId GlBackend::CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                    std::string& log)
{
    log.clear();
    const GLuint program = gl_.CreateProgram();
    GLuint shaders[2] = {};
    bool ok = true;
    if (!vertexSource.empty())
    {
        shaders[0] = gl_.CreateShader(GL_VERTEX_SHADER);
        ok = Compile(gl_, shaders[0], vertexSource, log);
    }
    shaders[1] = gl_.CreateShader(GL_FRAGMENT_SHADER);
    // Compile stands before "&& ok" so that the fragment stage is compiled, and its errors logged,
    // even after the vertex stage failed.
    ok = Compile(gl_, shaders[1], fragmentSource, log) && ok;
    if (ok)
    {
        for (GLuint shader : shaders)
            if (shader) gl_.AttachShader(program, shader);
        gl_.LinkProgram(program);
        GLint linked = GL_FALSE;
        gl_.GetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
        {
            char buffer[1024] = {};
            gl_.GetProgramInfoLog(program, sizeof buffer - 1, nullptr, buffer);
            log += buffer;
            ok = false;
        }
    }
    // A shader attached to the program is only marked here and goes when the program does; an
    // unattached one is freed at once.
    for (GLuint shader : shaders)
        if (shader) gl_.DeleteShader(shader);
    if (ok) return program;
    gl_.DeleteProgram(program);
    if (log.empty()) log = "the program did not build";
    return 0;
}

void GlBackend::DestroyProgram(ResourceId program)
{
    if (!program) return;
    if (effectProgram_ == program) effectProgram_ = 0;
    // GL keeps a deleted program alive while it is current, so it is taken out of use first.
    cache_.UseProgram(0);
    gl_.DeleteProgram(program);
}

// Only records the choice; ApplyEffectProgram hands it to GL. Program 0 returns to the fixed
// stages.
void GlBackend::UseProgram(ResourceId program, const std::vector<ProgramUniform>& uniforms)
{
    effectProgram_ = program;
    effectUniforms_ = uniforms;
}

bool GlBackend::ApplyEffectProgram()
{
    if (!effectProgram_) return false;
    // Uniform calls act on the current program, so this must precede them.
    cache_.UseProgram(effectProgram_);
    for (int unit = 0; unit < kGlUnits; ++unit)
    {
        cache_.EnableTexture2D(unit, true);
        ApplySampler(unit, textures_[unit]);
    }
    for (const ProgramUniform& uniform : effectUniforms_)
    {
        const GLint location = gl_.GetUniformLocation(effectProgram_, uniform.name.c_str());
        // GL gives -1 for a name the linked program does not use, which is no error here.
        if (location < 0) continue;
        if (uniform.sampler >= 0)
            gl_.Uniform1i(location, uniform.sampler);
        else if (!uniform.values.empty())
            gl_.Uniform1fv(location, GLsizei(uniform.values.size()), uniform.values.data());
    }
    return true;
}

} // namespace orv
