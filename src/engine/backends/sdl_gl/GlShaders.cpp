#include "engine/backends/sdl_gl/GlShaders.h"

namespace engine::gl_shaders {

const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const char* const MESH_FRAGMENT = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform bool uUnlit;
uniform bool uFaceted;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (!uUnlit) {
        vec3 normal = vNormal;
        if (uFaceted || dot(normal, normal) < 1e-8) {
            // Faceted, or no normals given: the face's own, turned toward the viewer.
            normal = cross(dFdx(vWorld), dFdy(vWorld));
            if (dot(normal, uCameraPosition - vWorld) < 0.0) {
                normal = -normal;
            }
        }
        normal = normalize(normal);
        float diffuse = max(dot(normal, -uLightDirection), 0.0);
        rgb *= uAmbient + uLightColor * diffuse;
    }
    rgb += uEmission;
    // By depth along the view, so the fog's edge runs level across the water even in a wide
    // view instead of bending into an arc.
    float depth = dot(vWorld - uCameraPosition, uCameraForward);
    float fog = clamp((depth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    // Squared, so the near part of the range stays crisp and the far end still melts away.
    fragColor = vec4(mix(rgb, uFogColor, fog * fog), base.a);
}
)";

const char* const SKY_VERTEX = R"(
out float vHeight;
void main() {
    // One triangle that covers the screen at the far end of the depth range; vHeight is the
    // device y, -1 at the bottom of the screen and 1 at the top.
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vHeight = corner.y;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform float uHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
    float t = clamp((vHeight - uHorizon) / max(1.0 - uHorizon, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(uBottom, uTop, t), 1.0);
}
)";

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

const char* const OVERLAY_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace engine::gl_shaders
