#include "engine/render/Model.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

MeshData BuildPrimitive(const ModelPart& part) {
    int segments = part.segments;
    // Unit shapes are scaled to size; the rounded box is built at size so its corners stay round.
    switch (part.shape) {
    case PrimitiveShape::Box:
        return MakeBox(Vec3(1));
    case PrimitiveShape::RoundedBox:
        return MakeRoundedBox(part.size, part.roundness, segments > 0 ? segments : 2);
    case PrimitiveShape::Cylinder:
        return MakeCylinder(0.5f, 1.0f, segments > 0 ? segments : 12);
    case PrimitiveShape::Cone:
        return MakeCone(0.5f, 1.0f, segments > 0 ? segments : 12);
    case PrimitiveShape::Sphere:
        return MakeSphere(0.5f, segments > 0 ? segments : 1);
    case PrimitiveShape::Plane:
        return MakePlane(Vec2(1), segments > 0 ? segments : 1);
    }
    return {};
}

MeshData BuildModel(const ModelDescription& model) {
    MeshData out;
    for (const ModelPart& part : model.parts) {
        MeshData piece = BuildPrimitive(part);
        piece.Paint(part.color);
        Mat4 m = glm::translate(Mat4(1.0f), part.position) * glm::mat4_cast(EulerDegrees(part.rotation));
        if (part.shape == PrimitiveShape::Plane)
            m = glm::scale(m, Vec3(part.size.x, 1.0f, part.size.z)); // a plane has no thickness to scale
        else if (part.shape != PrimitiveShape::RoundedBox)
            m = glm::scale(m, part.size);
        out.Append(piece, m);
    }
    return out;
}

} // namespace engine
