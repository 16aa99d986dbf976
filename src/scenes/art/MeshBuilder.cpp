/*
 * Turns simple shapes into coloured triangles kept in two lists, a full one and a plainer one for
 * the distance, and bakes either into an engine mesh. A shape method first runs itself again
 * through RecordDistant, whose flag sends Push to the plainer list and stops a further rerun, and
 * then pushes its full version. Push is the one way into both lists: it applies the placement and
 * corrects mirrored winding, so a shape only has to face outward in its own space. Stored
 * positions are therefore final, and Bake only derives normals, texture coordinates and shared
 * indices from them.
 */
#include "scenes/art/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <utility>

#include "engine/core/Transform.h"
#include "scenes/art/Outlines.h"

namespace game::art {
namespace {

glm::vec4 ToVec4(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// A negative determinant means an odd number of flipped axes. A scale of -1 on x alone mirrors; -1
// on both x and y is just a half turn and keeps the winding.
bool Mirrors(const glm::mat4& m) {
    return glm::determinant(glm::mat3(m)) < 0.0f;
}

// Winds a, b, c so that their face normal has a positive part along `outward`.
void FaceOutward(glm::vec3& b, glm::vec3& c, glm::vec3 a, glm::vec3 outward) {
    // Only b and c trade places, so a caller's a stays the first corner. A triangle without area
    // gives 0 here and is left as it is.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) {
        std::swap(b, c);
    }
}

glm::vec3 Centroid(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return (a + b + c) / 3.0f;
}

// The most a placement stretches a length.
float LargestScale(const glm::mat4& m) {
    // The columns are the images of the unit axes, so for a matrix from Place their lengths are
    // the scales: {1, 1.1, 0.45} gives 1.1.
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Segments of a round for the distance: half of sixteen or more; a round of fewer (a pyramid,
// a hexagonal nut) keeps its shape.
int DistantSegments(int segments) {
    return segments >= 16 ? segments / 2 : segments;
}

// How far a circle of `radius` in `fewer` straight pieces strays from one in `segments` at most:
// nothing when they are as many.
float Sagitta(float radius, int segments, int fewer) {
    // The gap is widest at the middle of a straight piece. Radius 0.5 cut from 16 to 8 segments
    // gives 0.5 * (1 - cos 22.5 degrees), about 0.038.
    return fewer == segments
               ? 0.0f
               : radius * (1.0f - std::cos(glm::pi<float>() / static_cast<float>(fewer)));
}

engine::Mesh Bake(const std::vector<MeshBuilder::Triangle>& triangles, std::string name) {
    engine::Mesh mesh;
    mesh.name = std::move(name);
    // An upper bound, since shared corners need fewer vertices.
    mesh.vertices.reserve(triangles.size() * 3);
    for (const auto& t : triangles) {
        const glm::vec3 n = glm::cross(t.b - t.a, t.c - t.a);
        const float length = glm::length(n);
        // The cross product's length is twice the area. Skipping here avoids a division by zero
        // and drops the collapsed triangles that plain boxes and lathe tips produce on purpose.
        if (length < 1e-9f) {
            continue;
        }
        const glm::vec3 normal = n / length;
        const glm::vec3 an = glm::abs(normal);
        // Box projection: each face takes the two axes it does not point along.
        auto uvOf = [&](glm::vec3 p) {
            // The axis is chosen from the face normal, not per corner, so a triangle never mixes
            // two projections. Ties go to x, then y; a face pointing up takes (x, z).
            if (an.x >= an.y && an.x >= an.z) {
                return glm::vec2(p.z, p.y);
            }
            if (an.y >= an.z) {
                return glm::vec2(p.x, p.z);
            }
            return glm::vec2(p.x, p.y);
        };
        // Corners the triangle before already has (the two halves of a quad share two) are
        // used again, so the vertex shader runs once for each.
        const std::size_t before = mesh.triangles.size() >= 3 ? mesh.triangles.size() - 3 : 0;
        // Fixed before the corners are added, so the search covers only the triangle before and
        // not the one being built. For a quad a, b, c, d the first half adds vertices 0, 1, 2; the
        // second reuses 0 and 2 and adds only 3.
        const std::size_t end = mesh.triangles.size();
        for (const glm::vec3& p : {t.a, t.b, t.c}) {
            const glm::vec2 uv = uvOf(p);
            uint32_t index = static_cast<uint32_t>(mesh.vertices.size());
            for (std::size_t k = before; k < end; ++k) {
                const uint32_t other = mesh.triangles[k];
                // All four attributes must match exactly. Position alone would merge corners
                // across an edge and lose the flat shading or the colour border.
                if (mesh.vertices[other] == p && mesh.normals[other] == normal &&
                    mesh.uv[other] == uv && mesh.colors[other] == t.color) {
                    index = other;
                    break;
                }
            }
            if (index == mesh.vertices.size()) {
                mesh.vertices.push_back(p);
                mesh.normals.push_back(normal);
                mesh.uv.push_back(uv);
                mesh.colors.push_back(t.color);
            }
            mesh.triangles.push_back(index);
        }
    }
    return mesh;
}

}  // namespace

glm::mat4 Place(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
    glm::mat4 m = glm::mat4_cast(engine::Transform::EulerToQuat(eulerDegrees));
    // The translation is written into the rotation matrix before the scale is multiplied on the
    // right, so the scale acts first and never moves the position. With scale 2 at (0, 1, 0) and
    // no rotation, the point (1, 0, 0) lands on (2, 1, 0).
    m[3] = glm::vec4(position, 1.0f);
    return m * glm::mat4(glm::vec4(scale.x, 0, 0, 0), glm::vec4(0, scale.y, 0, 0),
                         glm::vec4(0, 0, scale.z, 0), glm::vec4(0, 0, 0, 1));
}

void MeshBuilder::Push(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color,
                       const glm::mat4& place) {
    glm::vec3 pa = Apply(place, a);
    glm::vec3 pb = Apply(place, b);
    glm::vec3 pc = Apply(place, c);
    // Mirroring reverses the apparent winding; swapping two corners turns the front face outward
    // again.
    if (Mirrors(place)) {
        std::swap(pb, pc);
    }
    (recordingDistant ? distant : triangles).push_back({pa, pb, pc, color});
}

// Sends whatever shape pushes to the plainer list. The flag is cleared afterwards rather than
// restored, so calls must not be nested; the shape methods ensure this by testing the flag first.
// The error is given in the shape's own units, is scaled by the placement, and only the largest
// one is kept.
template <class Shape>
void MeshBuilder::RecordDistant(Shape&& shape, float error, const glm::mat4& place) {
    recordingDistant = true;
    shape();
    recordingDistant = false;
    distantError = std::max(distantError, error * LargestScale(place));
}

MeshBuilder& MeshBuilder::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, engine::Color color,
                                      const glm::mat4& place) {
    // Both records get the same triangle, so distantError does not change.
    for (bool plainer : {false, true}) {
        recordingDistant = plainer;
        Push(a, b, c, ToVec4(color), place);
    }
    recordingDistant = false;
    return *this;
}

MeshBuilder& MeshBuilder::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                                  engine::Color color, const glm::mat4& place) {
    for (bool plainer : {false, true}) {
        recordingDistant = plainer;
        // Both halves start at a and share the diagonal a-c. Pushed one after the other, they let
        // Bake reuse those two corners.
        Push(a, b, c, ToVec4(color), place);
        Push(a, c, d, ToVec4(color), place);
    }
    recordingDistant = false;
    return *this;
}

MeshBuilder& MeshBuilder::Box(glm::vec3 size, engine::Color color, const glm::mat4& place) {
    return BevelBox(size, 0.0f, color, place);
}

// The bevelled box is the hull of 24 points: 6 faces, 12 edge strips and 8 corner triangles.
// It is convex, so every triangle is simply turned away from the centre.
MeshBuilder& MeshBuilder::BevelBox(glm::vec3 size, float bevel, engine::Color color,
                                   const glm::mat4& place) {
    if (!recordingDistant) {
        // The plain box stands out from the bevelled one most in its corners, by 2 / sqrt(3)
        // of the bevel (along its edges by 1 / sqrt(2) of it).
        RecordDistant([&] { BevelBox(size, 0.0f, color, place); }, bevel * 2.0f / std::sqrt(3.0f),
                      place);
    }
    const glm::vec3 h = size * 0.5f;
    // The inner half size, where the faces end. Size 1 with bevel 0.1 gives h = 0.5 and in = 0.4.
    // The clamp stops a bevel larger than the half size from crossing over to the other side. With
    // bevel 0, in equals h, so strips and corners have no area and Bake leaves just the six faces.
    const glm::vec3 in = glm::max(h - glm::vec3(bevel), glm::vec3(0.0f));
    const glm::vec4 col = ToVec4(color);
    auto convex = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        // The box is centred on the origin, so the centroid itself serves as the outward
        // direction. This is done before placement; Push takes care of mirroring.
        FaceOutward(b, c, a, Centroid(a, b, c));
        Push(a, b, c, col, place);
    };
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        convex(a, b, c);
        convex(a, c, d);
    };
    // A point with axis `ax` at `va`, axis `bx` at `vb`, the third axis at `vc`.
    auto point = [](int ax, float va, int bx, float vb, float vc) {
        glm::vec3 p(0.0f);
        p[ax] = va;
        p[bx] = vb;
        // The three axis indices add up to 3, so this picks the remaining one.
        p[3 - ax - bx] = vc;
        return p;
    };
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            quad(point(a, s * h[a], b, -in[b], -in[c]), point(a, s * h[a], b, in[b], -in[c]),
                 point(a, s * h[a], b, in[b], in[c]), point(a, s * h[a], b, -in[b], in[c]));
            // Each a is paired only with the next axis b, giving three pairs with four sign
            // combinations: every one of the 12 edges once.
            for (float t : {-1.0f, 1.0f}) {
                // Strip along axis c between the faces of axes a and b.
                quad(point(a, s * h[a], b, t * in[b], -in[c]),
                     point(a, s * h[a], b, t * in[b], in[c]),
                     point(a, s * in[a], b, t * h[b], in[c]),
                     point(a, s * in[a], b, t * h[b], -in[c]));
            }
        }
    }
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                convex({sx * h.x, sy * in.y, sz * in.z}, {sx * in.x, sy * h.y, sz * in.z},
                       {sx * in.x, sy * in.y, sz * h.z});
            }
        }
    }
    return *this;
}

// Ring k, segment j lies at angle 2*pi*j/segments; quads run (k,j) (k+1,j) (k+1,j+1) (k,j+1),
// which faces outward for a profile that climbs from bottom to top. Quads that touch the axis
// collapse into triangles; Build drops their empty halves.
MeshBuilder& MeshBuilder::Lathe(std::span<const glm::vec2> profile, int segments,
                                engine::Color color, const glm::mat4& place) {
    // Returns before anything is recorded, so unusable input leaves both lists as they were.
    // Halved rounds have at least 8 segments and always pass this test when rerun.
    if (profile.size() < 2 || segments < 3) {
        return *this;
    }
    if (!recordingDistant) {
        float widest = 0.0f;
        for (const glm::vec2& point : profile) {
            // The widest ring strays furthest when its segments are halved, so it bounds the error
            // of the whole profile.
            widest = std::max(widest, point.x);
        }
        const int fewer = DistantSegments(segments);
        RecordDistant([&] { Lathe(profile, fewer, color, place); },
                      Sagitta(widest, segments, fewer), place);
    }
    const glm::vec4 col = ToVec4(color);
    auto at = [&](size_t k, int j) {
        const float angle =
            glm::two_pi<float>() * static_cast<float>(j % segments) / static_cast<float>(segments);
        return glm::vec3(profile[k].x * std::cos(angle), profile[k].y,
                         profile[k].x * std::sin(angle));
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        for (int j = 0; j < segments; ++j) {
            Push(at(k, j), at(k + 1, j), at(k + 1, j + 1), col, place);
            Push(at(k, j), at(k + 1, j + 1), at(k, j + 1), col, place);
        }
    }
    const size_t last = profile.size() - 1;
    const glm::vec3 bottom(0.0f, profile[0].y, 0.0f);
    const glm::vec3 top(0.0f, profile[last].y, 0.0f);
    for (int j = 0; j < segments; ++j) {
        // An end on the axis is already closed by the side triangles and needs no cap. The two
        // caps run in opposite directions around the axis, so the bottom faces down and the top
        // faces up.
        if (profile[0].x > 0.0f) {
            Push(bottom, at(0, j), at(0, j + 1), col, place);
        }
        if (profile[last].x > 0.0f) {
            Push(top, at(last, j + 1), at(last, j), col, place);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, engine::Color color,
                                   const glm::mat4& place) {
    const std::array<glm::vec2, 2> profile{{{radius, -height * 0.5f}, {radius, height * 0.5f}}};
    return Lathe(profile, segments, color, place);
}

MeshBuilder& MeshBuilder::Cone(float radius, float height, int segments, engine::Color color,
                               const glm::mat4& place) {
    // The tip has radius 0, so one half of each side quad collapses and there is no top cap. With
    // 4 segments, 4 sides and 4 base triangles remain after baking.
    const std::array<glm::vec2, 2> profile{{{radius, 0.0f}, {0.0f, height}}};
    return Lathe(profile, segments, color, place);
}

MeshBuilder& MeshBuilder::Icosphere(float radius, int subdivisions, engine::Color color,
                                    const glm::mat4& place) {
    if (!recordingDistant) {
        // Recorded again with the same subdivisions, hence no error.
        RecordDistant([&] { Icosphere(radius, subdivisions, color, place); }, 0.0f, place);
    }
    // The golden ratio: the twelve points (0, 1, t) with their sign changes and rotations are the
    // corners of a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                     {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                     {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (auto& p : points) {
        p = glm::normalize(p);
    }
    for (int level = 0; level < subdivisions; ++level) {
        // Neighbouring faces share an edge, so its middle is looked up by the sorted pair of
        // indices and made only once. The map starts empty at each level because the edges are
        // new.
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b) {
            auto key = std::minmax(a, b);
            // The size before the push is the index the new point will get. Normalizing moves the
            // middle of the edge out onto the unit sphere.
            auto [it, added] = middles.try_emplace(key, static_cast<int>(points.size()));
            if (added) {
                points.push_back(glm::normalize(points[a] + points[b]));
            }
            return it->second;
        };
        std::vector<std::array<int, 3>> finer;
        for (const auto& f : faces) {
            const int ab = middle(f[0], f[1]);
            const int bc = middle(f[1], f[2]);
            const int ca = middle(f[2], f[0]);
            // Three corner triangles and the middle one replace each face, so the count grows
            // fourfold: 20, 80, 320.
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    const glm::vec4 col = ToVec4(color);
    for (const auto& f : faces) {
        glm::vec3 a = points[f[0]] * radius;
        glm::vec3 b = points[f[1]] * radius;
        glm::vec3 c = points[f[2]] * radius;
        FaceOutward(b, c, a, Centroid(a, b, c));
        Push(a, b, c, col, place);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Ring(float majorRadius, float minorRadius, int majorSegments,
                               int minorSegments, engine::Color color, const glm::mat4& place) {
    if (majorSegments < 3 || minorSegments < 3) {
        return *this;
    }
    if (!recordingDistant) {
        // Only the way around is thinned; the tube keeps its minorSegments. The outer rim, at
        // majorRadius + minorRadius, strays furthest.
        const int fewer = DistantSegments(majorSegments);
        RecordDistant([&] { Ring(majorRadius, minorRadius, fewer, minorSegments, color, place); },
                      Sagitta(majorRadius + minorRadius, majorSegments, fewer), place);
    }
    const glm::vec4 col = ToVec4(color);
    auto angle = [](int i, int n) {
        return glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
    };
    auto at = [&](int i, int j) {
        const float around = angle(i, majorSegments);
        const float tube = angle(j, minorSegments);
        const float r = majorRadius + minorRadius * std::cos(tube);
        return glm::vec3(r * std::cos(around), minorRadius * std::sin(tube), r * std::sin(around));
    };
    for (int i = 0; i < majorSegments; ++i) {
        const float mid = (angle(i, majorSegments) + angle(i + 1, majorSegments)) * 0.5f;
        // A point on the tube's centre line, halfway along this segment. Outward is measured from
        // here because on the inner side of the ring the surface faces the origin, where a
        // direction from the origin would turn it the wrong way.
        const glm::vec3 core(majorRadius * std::cos(mid), 0.0f, majorRadius * std::sin(mid));
        for (int j = 0; j < minorSegments; ++j) {
            glm::vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            glm::vec3 b1 = b, c1 = c;
            FaceOutward(b1, c1, a, Centroid(a, b, c) - core);
            Push(a, b1, c1, col, place);
            glm::vec3 c2 = c, d2 = d;
            FaceOutward(c2, d2, a, Centroid(a, c, d) - core);
            Push(a, c2, d2, col, place);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Extrude(std::span<const glm::vec2> outline, float depth,
                                  engine::Color color, const glm::mat4& place) {
    if (outline.size() < 3) {
        return *this;
    }
    if (!recordingDistant) {
        RecordDistant([&] { Extrude(outline, depth, color, place); }, 0.0f, place);
    }
    std::vector<glm::vec2> ring = WithoutStraightCorners(outline);
    // Tested again, since removing corners can leave too few for a polygon.
    if (ring.size() < 3) {
        return *this;
    }
    // The walls below face outward only for a counterclockwise ring, so a clockwise outline is
    // reversed first.
    if (SignedArea(ring) < 0.0f) {
        std::reverse(ring.begin(), ring.end());
    }
    const glm::vec4 col = ToVec4(color);
    const float front = depth * 0.5f;
    const float back = -depth * 0.5f;
    for (const auto& tri : Triangulate(ring)) {
        const glm::vec2 a = ring[tri[0]], b = ring[tri[1]], c = ring[tri[2]];
        Push({a, front}, {b, front}, {c, front}, col, place);
        // The same triangle with two corners swapped, so the back faces -z.
        Push({a, back}, {c, back}, {b, back}, col, place);
    }
    for (size_t i = 0; i < ring.size(); ++i) {
        const glm::vec2 p = ring[i];
        const glm::vec2 q = ring[(i + 1) % ring.size()];
        // For an edge from (0, 0) to (1, 0) this winding faces -y, away from a counterclockwise
        // shape, provided depth is positive. The modulo joins the last corner to the first.
        Push({p, back}, {q, back}, {q, front}, col, place);
        Push({p, back}, {q, front}, {p, front}, col, place);
    }
    return *this;
}

// The other builder's triangles are already placed in its own space, so place acts on top of that.
// Its plainer list is copied rather than derived anew, and its distantError is scaled along. The
// other builder must not be this one, because Push grows the list being walked.
MeshBuilder& MeshBuilder::Merge(const MeshBuilder& other, const glm::mat4& place) {
    for (const auto& t : other.triangles) {
        Push(t.a, t.b, t.c, t.color, place);
    }
    RecordDistant(
        [&] {
            for (const auto& t : other.distant) {
                Push(t.a, t.b, t.c, t.color, place);
            }
        },
        other.distantError, place);
    return *this;
}

MeshBuilder& MeshBuilder::Merge(const MeshBuilder& other, const glm::mat4& place,
                                engine::Color recolor) {
    // Only the colour differs from the plain merge; it replaces the colours in both records, so
    // near and distant meshes match.
    for (const auto& t : other.triangles) {
        Push(t.a, t.b, t.c, ToVec4(recolor), place);
    }
    RecordDistant(
        [&] {
            for (const auto& t : other.distant) {
                Push(t.a, t.b, t.c, ToVec4(recolor), place);
            }
        },
        other.distantError, place);
    return *this;
}

// Reads the list without using it up, so one builder can bake several meshes and still take more
// shapes afterwards.
engine::Mesh MeshBuilder::Build(std::string name) const {
    return Bake(triangles, std::move(name));
}

engine::Mesh MeshBuilder::BuildDistant(std::string name) const {
    return Bake(distant, std::move(name));
}

std::shared_ptr<engine::Mesh> MeshBuilder::BuildShared(std::string name) const {
    // Holds the full record only; the plainer mesh has to be asked for through BuildDistant.
    return std::make_shared<engine::Mesh>(Build(std::move(name)));
}

}  // namespace game::art
