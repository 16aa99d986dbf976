#pragma once
// The renderer's GLSL sources, valid both as GLSL 3.30 and as GLSL ES 3.00 (see GlProgram).
//
// Mesh: material colour * vertex colour * texture, lit by one directional light plus ambient
// (a mesh without normals is shaded by its faces), then emission, then distance fog into the
// bottom sky colour. The mesh source is built in variants, chosen per draw by what the mesh
// and material need, so the common case costs the software rasterizer least: no define lights
// at the vertices (exact for flat faces and unlit materials) and samples no texture; TEXTURED
// samples the texture; LIGHT_PER_FRAGMENT lights each fragment by the interpolated normal
// (curved surfaces); FACE_NORMALS, with it, lights fragments without a normal by their face;
// FOG_PER_VERTEX, without the others, works the fog out at the corners too (meshes whose
// triangles are all short along the view), leaving the fragments nothing to do but take their
// colour; OPAQUE, with it, for meshes drawn without blending, whose alpha never reaches the
// screen, passes the fragments three values to interpolate instead of four. Overlay: 2D
// triangles in drawable pixels from the top left, vertex colour * texture (a white one for
// plain colour); the sky is such a strip too, its gradient in the vertex colours.
namespace engine::gl_shaders {

// Vertex attribute slots shared by the sources and the buffer setup.
inline constexpr unsigned POSITION = 0;
inline constexpr unsigned NORMAL = 1;
inline constexpr unsigned UV = 2;
inline constexpr unsigned COLOR = 3;
inline constexpr unsigned OVERLAY_POSITION = 0;
inline constexpr unsigned OVERLAY_UV = 1;
inline constexpr unsigned OVERLAY_COLOR = 2;

// Rows of the per-draw uniform array uDraw (uDraw[13] in the sources). The position goes to the
// screen and to its depth along the view through one matrix and one plane each, worked out for
// the draw: a software rasterizer builds every operation into the vertex pipeline, which a cold
// start waits for.
inline constexpr int DRAW_MODEL_VIEW_PROJECTION = 0;  // four columns
inline constexpr int DRAW_NORMAL_MATRIX = 4;          // three columns, xyz; w of the first: 1
                                                      // over the background
                                                      // (Material::overBackground); of the
                                                      // second: 1 for an opaque mesh
inline constexpr int DRAW_COLOR = 7;
inline constexpr int DRAW_EMISSION_LIT = 8;  // emission rgb, w 1 when lit
inline constexpr int DRAW_DEPTH_PLANE = 9;   // depth along the view = dot(plane, position, 1)
inline constexpr int DRAW_MODEL_ROWS = 10;   // the model matrix's top three rows (world position)
inline constexpr int DRAW_ROWS = 13;

extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
extern const char* const OVERLAY_VERTEX;
extern const char* const OVERLAY_FRAGMENT;

}  // namespace engine::gl_shaders
