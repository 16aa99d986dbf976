/*
 * Holds the GLSL text for drawing meshes and 2D triangles. None of it carries a version line, so
 * the version and a mesh variant's defines must be put in front before compiling. The mesh vertex
 * stage places the corner and does as much of the light and fog as the variant allows; the
 * fragment stage finishes what is left. Both stages need the same defines, because those decide
 * which values pass between them and whether vColor has three parts or four. Uniforms declared in
 * both stages, such as uDraw and uFog, are one uniform in the linked program, so their
 * declarations must stay alike.
 */
#include "engine/backends/sdl_gl/GlShaders.h"

namespace engine::gl_shaders {

// One source for every mesh variant; the variant's defines come first (see GlShaders.h).
const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// The draw's values in one upload, by the rows in GlShaders.h.
uniform vec4 uDraw[13];
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
#ifdef OPAQUE
out vec3 vColor;
#else
out vec4 vColor;
#endif
#ifndef FOG_PER_VERTEX
out float vDepth;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef LIGHT_PER_FRAGMENT
out vec3 vNormal;
#endif
#ifdef FACE_NORMALS
out vec3 vWorld;
#endif
// Choices below are selections, not branches: a software rasterizer builds a branch into far
// more code, which a cold start waits for.
void main() {
    vec4 position = vec4(aPosition, 1.0);
    vec3 normal = mat3(uDraw[4].xyz, uDraw[5].xyz, uDraw[6].xyz) * aNormal;
    vec4 base = uDraw[7] * aColor;
#ifdef LIGHT_PER_FRAGMENT
    vNormal = normal;
    vec4 color = base;
#else
    // Flat faces, or no light at all: the light is the same over the whole face, so working it
    // out at the corners gives the very colours the fragments would. An unlit mesh's normals
    // (it may have none) are not used.
    float diffuse = max(dot(normalize(normal), -uLightDirection), 0.0);
    vec3 light = uDraw[8].w > 0.5 ? uAmbient + uLightColor * diffuse : vec3(1.0);
    vec4 color = vec4(base.rgb * light, base.a);
#ifndef TEXTURED
    color.rgb += uDraw[8].rgb;
#endif
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef FACE_NORMALS
    vWorld = vec3(dot(uDraw[10], position), dot(uDraw[11], position), dot(uDraw[12], position));
#endif
    // Depth along the view is linear in the position, so it interpolates exactly.
    float depth = dot(uDraw[9], position);
#ifdef FOG_PER_VERTEX
    // Chosen only for meshes whose triangles are short along the view next to the fog
    // distances, over which the fog then changes too little for the corners to show.
    float fog = clamp(depth * uFog.x + uFog.y, 0.0, 1.0);
    color.rgb = mix(color.rgb, uFogColor, fog * fog);
    // Over the background, which is the fog colour: what blending would give, drawn opaque.
    color = uDraw[4].w > 0.5 ? vec4(mix(uFogColor, color.rgb, color.a), 1.0) : color;
#ifndef OPAQUE
    // An opaque mesh the blended program draws covers what lies behind it.
    color.a = uDraw[5].w > 0.5 ? 1.0 : color.a;
#endif
#else
    vDepth = depth;
#endif
#ifdef OPAQUE
    vColor = color.rgb;
#else
    vColor = color;
#endif
    gl_Position = mat4(uDraw[0], uDraw[1], uDraw[2], uDraw[3]) * position;
}
)";

// With FOG_PER_VERTEX the colour arrives finished and is only written out. Otherwise the order is
// texture, light, emission, fog; emission comes after the light so that it glows undimmed. It is
// added here only for the textured or fragment-lit variants, since the plain one already added it
// at the corners and would get it twice. OPAQUE needs FOG_PER_VERTEX, because the other path reads
// four values from vColor. Fog example: uFog (0.01, -0.5) at depth 100 gives 0.5, squared 0.25, so
// a quarter of the result is fog colour.
const char* const MESH_FRAGMENT = R"(
#ifdef OPAQUE
in vec3 vColor;
#else
in vec4 vColor;
#endif
#ifndef FOG_PER_VERTEX
in float vDepth;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef LIGHT_PER_FRAGMENT
in vec3 vNormal;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
#ifdef FACE_NORMALS
in vec3 vWorld;
uniform vec3 uCameraPosition;
#endif
uniform vec4 uDraw[13];
uniform vec3 uFogColor;
// Fog amount = depth * x + y, before clamping.
uniform vec2 uFog;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef FOG_PER_VERTEX
#ifdef OPAQUE
    fragColor = vec4(vColor, 1.0);
#else
    fragColor = vColor;
#endif
#else
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 rgb = base.rgb;
#ifdef LIGHT_PER_FRAGMENT
    if (uDraw[8].w > 0.5) {
        vec3 normal = vNormal;
#ifdef FACE_NORMALS
        if (dot(normal, normal) < 1e-8) {
            // No normals given: the face's own, turned toward the viewer.
            normal = cross(dFdx(vWorld), dFdy(vWorld));
            if (dot(normal, uCameraPosition - vWorld) < 0.0) {
                normal = -normal;
            }
        }
#endif
        float diffuse = max(dot(normalize(normal), -uLightDirection), 0.0);
        rgb *= uAmbient + uLightColor * diffuse;
    }
#endif
#if defined(TEXTURED) || defined(LIGHT_PER_FRAGMENT)
    rgb += uDraw[8].rgb;
#endif
    // By depth along the view, so the fog's edge runs level across the water even in a wide
    // view instead of bending into an arc. Squared, so the near part of the range stays crisp
    // and the far end still melts away.
    float fog = clamp(vDepth * uFog.x + uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(rgb, uFogColor, fog * fog), base.a);
    if (uDraw[4].w > 0.5) {
        fragColor = vec4(mix(uFogColor, fragColor.rgb, fragColor.a), 1.0);
    }
#endif
}
)";

// Turns pixels counted from the top left into clip space, where y grows upward, hence the flipped
// sign on y. On a 720 by 1280 screen the point (360, 320) becomes (0, 0.5): the middle across, a
// quarter of the way down. uScreenSize must be above zero in both parts, as it divides.
const char* const OVERLAY_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0,
                       1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// Alpha is multiplied along with the colour, so a glyph's coverage in the texture and a
// see-through vertex colour combine. The texture is sampled for plain shapes too, so something
// white must be bound for their vertex colours to come out unchanged.
const char* const OVERLAY_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace engine::gl_shaders
