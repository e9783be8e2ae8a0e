/*
 * Places a copy by scaling, then turning, then moving the shape already sized and laid along its
 * axis.
 */
#include "engine/render/instanced_meshes.h"

namespace engine {

Mat4 InstancedMeshes::CopyMatrix(const Copy& copy) const {
    const Mat4 place = glm::translate(Mat4(1), copy.position) * glm::mat4_cast(copy.rotation) *
                       glm::scale(Mat4(1), copy.scale);
    return place * ShapeMatrixOf(primitive, size, Vec3(0), axis);
}

}  // namespace engine
