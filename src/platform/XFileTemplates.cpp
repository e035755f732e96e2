// The templates this reader knows without a file defining them, written from the published layout
// of the X file format's standard and skinning templates.
#include "platform/XFile.h"

// Written as an X file in text form, so it takes the same path through ParseFile as a file's own
// templates; the header has to be the very first bytes, directly after the opening of the literal.
// Member order fixes the packed layout and member names are what GetData looks up, so changing
// either changes what callers read. A Material is 4 + 1 + 3 + 3 floats, 44 bytes.
const char XFILE_STANDARD_TEMPLATES[] = R"(xof 0303txt 0032
template Header { WORD major; WORD minor; DWORD flags; }
template Vector { FLOAT x; FLOAT y; FLOAT z; }
template Coords2d { FLOAT u; FLOAT v; }
template Matrix4x4 { array FLOAT matrix[16]; }
template ColorRGBA { FLOAT red; FLOAT green; FLOAT blue; FLOAT alpha; }
template ColorRGB { FLOAT red; FLOAT green; FLOAT blue; }
template IndexedColor { DWORD index; ColorRGBA indexColor; }
template Boolean { WORD truefalse; }
template Boolean2d { Boolean u; Boolean v; }
template MaterialWrap { Boolean u; Boolean v; }
template TextureFilename { STRING filename; }
template Material { ColorRGBA faceColor; FLOAT power; ColorRGB specularColor; ColorRGB emissiveColor; [...] }
template MeshFace { DWORD nFaceVertexIndices; array DWORD faceVertexIndices[nFaceVertexIndices]; }
template MeshFaceWraps { DWORD nFaceWrapValues; array Boolean2d faceWrapValues[nFaceWrapValues]; }
template MeshTextureCoords { DWORD nTextureCoords; array Coords2d textureCoords[nTextureCoords]; }
template MeshMaterialList { DWORD nMaterials; DWORD nFaceIndexes; array DWORD faceIndexes[nFaceIndexes]; [Material] }
template MeshNormals { DWORD nNormals; array Vector normals[nNormals]; DWORD nFaceNormals; array MeshFace faceNormals[nFaceNormals]; }
template MeshVertexColors { DWORD nVertexColors; array IndexedColor vertexColors[nVertexColors]; }
template Mesh { DWORD nVertices; array Vector vertices[nVertices]; DWORD nFaces; array MeshFace faces[nFaces]; [...] }
template FrameTransformMatrix { Matrix4x4 frameMatrix; }
template Frame { [...] }
template FloatKeys { DWORD nValues; array FLOAT values[nValues]; }
template TimedFloatKeys { DWORD time; FloatKeys tfkeys; }
template AnimationKey { DWORD keyType; DWORD nKeys; array TimedFloatKeys keys[nKeys]; }
template AnimationOptions { DWORD openclosed; DWORD positionquality; }
template Animation { [...] }
template AnimationSet { [Animation] }
template AnimTicksPerSecond { DWORD AnimTicksPerSecond; }
)";
// One less than the array, so that the literal's terminating zero is not parsed as input.
const DWORD XFILE_STANDARD_TEMPLATES_SIZE = sizeof(XFILE_STANDARD_TEMPLATES) - 1;

// SkinWeights uses Matrix4x4, which is defined in the standard block and not here. Type names are
// checked when data is read, so the two blocks may be registered in either order, but a file with
// SkinWeights is rejected if Matrix4x4 is still unknown then.
const char XFILE_SKINNING_TEMPLATES[] = R"(xof 0303txt 0032
template XSkinMeshHeader { WORD nMaxSkinWeightsPerVertex; WORD nMaxSkinWeightsPerFace; WORD nBones; }
template VertexDuplicationIndices { DWORD nIndices; DWORD nOriginalVertices; array DWORD indices[nIndices]; }
template SkinWeights { STRING transformNodeName; DWORD nWeights; array DWORD vertexIndices[nWeights]; array FLOAT weights[nWeights]; Matrix4x4 matrixOffset; }
)";
// Leaves out the terminating zero, as above.
const DWORD XFILE_SKINNING_TEMPLATES_SIZE = sizeof(XFILE_SKINNING_TEMPLATES) - 1;
