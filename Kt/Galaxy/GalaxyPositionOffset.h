#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Math/Vector3.h"

#include <cstdint>

namespace Yarv
{

class Matrix33;

// Whether an offset or an orientation is given in the axes of a reference basis or of the galaxy.
enum GalaxySpace : int32_t
{
    GALAXY_SPACE_RELATIVE = 0,
    GALAXY_SPACE_ABSOLUTE = 1,
};

// A displacement from a position, in galaxy axes or relative to a reference rotation (a weapon
// mount on a ship, a spawn point around a planet).
class GalaxyPositionOffset : public Archivable
{
public:
    int32_t space = GALAXY_SPACE_RELATIVE;
    Vector3 offset;

    GalaxyPositionOffset() = default;
    GalaxyPositionOffset(int32_t spaceValue, const Vector3& offsetValue) : space(spaceValue), offset(offsetValue) {}
    virtual ~GalaxyPositionOffset() = default;

    // The offset in galaxy axes; an unknown space is reported and gives (0, 0, 0).
    Vector3 GetWorldOffset(const Matrix33& referenceRotation) const;
    // The offset in the reference's axes: an absolute offset turned by the inverse rotation, any
    // other as it is.
    Vector3 GetLocalOffset(const Matrix33& referenceRotation) const;
    // Makes the offset longer by distance along its own direction; a zero offset stays zero.
    void Lengthen(float distance);
    CheckSum GetCheckSum() const;

    // A missing "Space" reads as -1, which the operations above report.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

} // namespace Yarv
