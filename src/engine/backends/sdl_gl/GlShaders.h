#pragma once
// The renderer's GLSL sources, valid both as GLSL 3.30 and as GLSL ES 3.00 (see GlProgram).
//
// Mesh: material colour * vertex colour * texture, lit by one directional light plus ambient
// (a mesh without normals is shaded by its faces), then emission, then distance fog into the
// bottom sky colour. Sky: a full-screen vertical gradient behind everything, from the bottom
// colour at the horizon's screen height (and below it) to the top colour at the top of the
// screen. Overlay: 2D triangles in drawable pixels from the top left, vertex colour * texture.
namespace engine::gl_shaders {

// Vertex attribute slots shared by the sources and the buffer setup.
inline constexpr unsigned POSITION = 0;
inline constexpr unsigned NORMAL = 1;
inline constexpr unsigned UV = 2;
inline constexpr unsigned COLOR = 3;
inline constexpr unsigned OVERLAY_POSITION = 0;
inline constexpr unsigned OVERLAY_UV = 1;
inline constexpr unsigned OVERLAY_COLOR = 2;

extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const OVERLAY_VERTEX;
extern const char* const OVERLAY_FRAGMENT;

}  // namespace engine::gl_shaders
