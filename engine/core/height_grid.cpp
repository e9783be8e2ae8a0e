/*
 * Answers height and normal queries on a grid of ground nodes. A position is first turned by
 * CellAt into a cell and the fractions across it, then the corners of the triangle holding the
 * point are read through Node. These queries do not check the grid: they rely on the sizes,
 * spacing and height count that Valid tests.
 */
#include "engine/core/height_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Where x, z falls in the grid: the cell (i, j) and the fractions across it, clamped to the
// grid's edge.
struct Cell {
    int i = 0, j = 0;
    float u = 0, v = 0;
};

Cell CellAt(const HeightGrid& g, float x, float z) {
    const float fx =
        std::clamp((x - g.origin.x) / g.spacing, 0.0f, static_cast<float>(g.columns - 1));
    const float fz = std::clamp((z - g.origin.y) / g.spacing, 0.0f, static_cast<float>(g.rows - 1));
    Cell c;
    // A point on the far edge belongs to the last cell, so that node i + 1 exists: with 5 columns,
    // fx = 4 gives i = 3 and u = 1.
    c.i = std::min(static_cast<int>(fx), g.columns - 2);
    c.j = std::min(static_cast<int>(fz), g.rows - 2);
    c.u = fx - static_cast<float>(c.i);
    c.v = fz - static_cast<float>(c.j);
    return c;
}

}  // namespace

HeightGrid HeightGrid::Flat(int columns, int rows, float spacing, Vec2 origin, float height) {
    HeightGrid g;
    g.columns = columns;
    g.rows = rows;
    g.spacing = spacing;
    g.origin = origin;
    g.heights.assign(static_cast<std::size_t>(std::max(columns, 0)) *
                         static_cast<std::size_t>(std::max(rows, 0)),
                     height);
    return g;
}

bool HeightGrid::Valid() const {
    return columns >= 2 && rows >= 2 && spacing > 0 && std::isfinite(spacing) &&
           heights.size() == static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
}

float HeightGrid::Node(int i, int j) const {
    i = std::clamp(i, 0, columns - 1);
    j = std::clamp(j, 0, rows - 1);
    return heights[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns) +
                   static_cast<std::size_t>(i)];
}

Vec2 HeightGrid::Far() const {
    return origin + Vec2(static_cast<float>(columns - 1), static_cast<float>(rows - 1)) * spacing;
}

bool HeightGrid::Contains(float x, float z) const {
    const Vec2 far = Far();
    return x >= origin.x && x <= far.x && z >= origin.y && z <= far.y;
}

float HeightGrid::HeightAt(float x, float z) const {
    const Cell c = CellAt(*this, x, z);
    // Both triangles give the same height on the diagonal. With u = 0.75 and v = 0.5 the far one
    // is used: 4 at (i + 1, j + 1), 2 at (i, j + 1) and 0 at (i + 1, j) give 4 - 0.5 - 2 = 1.5.
    if (c.u + c.v <= 1) {
        const float h00 = Node(c.i, c.j);
        return h00 + c.u * (Node(c.i + 1, c.j) - h00) + c.v * (Node(c.i, c.j + 1) - h00);
    }
    const float h11 = Node(c.i + 1, c.j + 1);
    return h11 + (1 - c.u) * (Node(c.i, c.j + 1) - h11) + (1 - c.v) * (Node(c.i + 1, c.j) - h11);
}

Vec3 HeightGrid::NormalAt(float x, float z) const {
    const Cell c = CellAt(*this, x, z);
    float dx = 0, dz = 0;
    if (c.u + c.v <= 1) {
        const float h00 = Node(c.i, c.j);
        dx = Node(c.i + 1, c.j) - h00;
        dz = Node(c.i, c.j + 1) - h00;
    } else {
        const float h11 = Node(c.i + 1, c.j + 1);
        dx = h11 - Node(c.i, c.j + 1);
        dz = h11 - Node(c.i + 1, c.j);
    }
    // The rises are over one spacing, so spacing as y saves dividing both by it.
    return glm::normalize(Vec3(-dx, spacing, -dz));
}

Vec3 HeightGrid::NodeNormal(int i, int j) const {
    const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, columns - 1);
    const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, rows - 1);
    // On a border the node stands in for its missing neighbour, so the rise spans one step instead
    // of two.
    const float dx = (Node(i1, j) - Node(i0, j)) / static_cast<float>(std::max(i1 - i0, 1));
    const float dz = (Node(i, j1) - Node(i, j0)) / static_cast<float>(std::max(j1 - j0, 1));
    return glm::normalize(Vec3(-dx, spacing, -dz));
}

float HeightGrid::Lowest() const {
    return heights.empty() ? 0 : *std::min_element(heights.begin(), heights.end());
}

float HeightGrid::Highest() const {
    return heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
}

}  // namespace engine
