#include "effectwriter/BlurEffectWriter.h"

#include <fstream>

namespace effectwriter
{
namespace
{
// Positions arrive in Direct3D's clip space (y up, z 0..1); GL's has z -1..1 and, with the
// client's targets kept top row first, y down.
constexpr const char* kPassThrough = R"(vertex
#version 120
void main()
{
    gl_Position = vec4(gl_Vertex.x, -gl_Vertex.y, gl_Vertex.z * 2.0 - 1.0, 1.0);
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
endvertex
)";

// One blur pass: `taps` samples centred on the pixel along (dx, dy) texels.
std::string BlurPass(int taps, int dx, int dy)
{
    const std::string centre = std::to_string(taps - 1) + ".0 * 0.5";
    return std::string(kPassThrough) + "pass\n#version 120\n"
           "uniform sampler2D SrcMap;\nuniform float weight[8];\nuniform float MAP_WIDTH;\nuniform float MAP_HEIGHT;\n"
           "void main()\n{\n"
           "    vec2 step = vec2(" + std::to_string(dx) + ".0 / MAP_WIDTH, " + std::to_string(dy) + ".0 / MAP_HEIGHT);\n"
           "    vec4 sum = vec4(0.0);\n"
           "    for (int i = 0; i < " + std::to_string(taps) + "; ++i)\n"
           "        sum += weight[i] * texture2D(SrcMap, gl_TexCoord[0].st + (float(i) - " + centre + ") * step);\n"
           "    gl_FragColor = sum;\n}\nendpass\n";
}
} // namespace

std::string BuildBlurEffect()
{
    return "# The glow's two-pass blur.\n"
           "float MAP_WIDTH\nfloat MAP_HEIGHT\nfloat weight 8\ntexture SrcMap\n"
           "technique TShader\n" +
           BlurPass(4, 1, 0) + BlurPass(4, 0, 1) + BlurPass(8, 1, 0) + BlurPass(8, 0, 1);
}

bool WriteBlurEffect(const std::string& path, std::string& error)
{
    std::ofstream out(path, std::ios::binary);
    const std::string text = BuildBlurEffect();
    if (!out.write(text.data(), std::streamsize(text.size())))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
} // namespace effectwriter
