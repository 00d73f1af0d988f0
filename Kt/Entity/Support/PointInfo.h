#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Mesh/Mesh.h"

namespace Yarv
{

// A position with an orientation, such as a named point of a mesh (bombing, weapon and hangar
// points).
class PointInfo : public Archivable
{
public:
    PointInfo() : rot(Vector3(), Vector3(), Vector3()) {}
    PointInfo(const Matrix33& rotation, const Vector3& position) : rot(rotation), pos(position) {}
    explicit PointInfo(const Mesh::Point& point) : rot(point.m_Orientation), pos(point.m_Position) {}

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    Matrix33 rot;
    Vector3 pos;
};

} // namespace Yarv
