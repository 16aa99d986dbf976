#pragma once
// Flat outlines in the xy plane for MeshBuilder::Extrude, and the triangulation it uses.
// Every outline is a simple polygon wound counter-clockwise, without a repeated end point.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace game::art {

// The enclosed area, positive when the points run counter-clockwise.
[[nodiscard]] float SignedArea(std::span<const glm::vec2> outline);
// The outline without the points that lie on the line between their neighbours (and without
// repeated points): those would leave slivers in a triangulation.
[[nodiscard]] std::vector<glm::vec2> WithoutStraightCorners(std::span<const glm::vec2> outline);
// Ear clipping of a simple counter-clockwise polygon without straight corners: index triples,
// counter-clockwise.
[[nodiscard]] std::vector<std::array<uint32_t, 3>> Triangulate(std::span<const glm::vec2> outline);

[[nodiscard]] std::vector<glm::vec2> CircleOutline(float radius, int segments,
                                                   glm::vec2 center = glm::vec2(0.0f));
// Alternates outer and inner radius; the first point sits straight up.
[[nodiscard]] std::vector<glm::vec2> StarOutline(int points, float outerRadius, float innerRadius);
// A heart about `size` wide, with its tip at the bottom and its middle on the origin.
[[nodiscard]] std::vector<glm::vec2> HeartOutline(float size, int segments);
// A band between two circles from angle `from` to `to` (degrees, counter-clockwise from +x).
[[nodiscard]] std::vector<glm::vec2> ArcBandOutline(float innerRadius, float outerRadius,
                                                    float fromDegrees, float toDegrees,
                                                    int segments,
                                                    glm::vec2 center = glm::vec2(0.0f));
// A U: a half band below the origin with two straight legs of `legLength` going up.
[[nodiscard]] std::vector<glm::vec2> HorseshoeOutline(float innerRadius, float outerRadius,
                                                      float legLength, int segments);
// A saw blade: `teeth` hooked teeth between two radii.
[[nodiscard]] std::vector<glm::vec2> SawOutline(int teeth, float outerRadius, float rootRadius);

}  // namespace game::art
