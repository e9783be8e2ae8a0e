#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

// Ground heights on a regular grid over x and z. Node (i, j) stands at origin + (i, j) * spacing
// with height heights[j * columns + i]. Between the nodes the ground is two flat triangles per
// cell, split along the diagonal from node (i + 1, j) to node (i, j + 1): the triangles Bullet's
// height-field shape collides with, so HeightAt is the height the wheels meet and what is drawn
// with TerrainMesh lies exactly on it.
struct HeightGrid {
    int columns = 0;
    int rows = 0;
    float spacing = 1;
    Vec2 origin{0};  // x and z of node (0, 0)
    std::vector<float> heights;

    // A grid of columns by rows nodes, all at `height`.
    static HeightGrid Flat(int columns, int rows, float spacing, Vec2 origin, float height = 0);

    bool Valid() const;
    // The node's height, the index clamped into the grid.
    float Node(int i, int j) const;
    // x and z of the last node.
    Vec2 Far() const;
    bool Contains(float x, float z) const;
    // The height of the ground at x, z (outside the grid, at its nearest edge).
    float HeightAt(float x, float z) const;
    // The upward normal of the triangle under x, z.
    Vec3 NormalAt(float x, float z) const;
    // The smooth normal at a node, from its neighbours (what the drawn ground is shaded by).
    Vec3 NodeNormal(int i, int j) const;
    float Lowest() const;
    float Highest() const;
};

}  // namespace engine
