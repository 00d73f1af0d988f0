#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"

#include <cstdint>

namespace Yarv
{

// A rotation in galaxy axes, or relative to a reference rotation. Absolute by default, so a
// default orientation is the identity whatever the reference.
class GalaxyOrientation : public Archivable
{
public:
    int32_t space = GALAXY_SPACE_ABSOLUTE;
    Matrix33 m_orientation;

    GalaxyOrientation() = default;
    // An orientation whose cross row is not of unit length is reported and kept as given.
    GalaxyOrientation(int32_t spaceValue, const Matrix33& orientation);
    // The rotation that looks along direction.
    GalaxyOrientation(int32_t spaceValue, const Vector3& direction);
    virtual ~GalaxyOrientation() = default;

    // Relative: the matrix times the reference; absolute: the matrix.
    Matrix33 GetWorldOrientation(const Matrix33& referenceRotation) const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

} // namespace Yarv
