#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Galaxy/GalaxyPosition.h"

namespace Yarv
{

// A place and a rotation whose rows are the basis axes (cross, up, forward): where an entity is
// and which way it faces.
class GalaxyBasis : public Archivable
{
public:
    Matrix33 rotation;
    GalaxyPosition position;

    GalaxyBasis() = default;
    GalaxyBasis(const GalaxyBasis& other) = default;
    GalaxyBasis& operator=(const GalaxyBasis& other) = default;
    virtual ~GalaxyBasis() = default;

    // A copy whose rotation is made orthonormal again.
    void SetOrthonormalized(const GalaxyBasis& other);
    // Placed at the position, looking along direction.
    void SetLookAt(const GalaxyPosition& at, const Vector3& direction);
    void SetLookAtTarget(const GalaxyPosition& from, const GalaxyPosition& to);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

} // namespace Yarv
