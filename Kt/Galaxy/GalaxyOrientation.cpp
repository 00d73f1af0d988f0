#include "Kt/Galaxy/GalaxyOrientation.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

namespace
{

// The design builds a look-at rotation from a direction alone; world up completes it, and the
// matrix picks another up when the direction is vertical.
const Vector3 ORIENTATION_WORLD_UP(0.0f, 1.0f, 0.0f);

} // namespace

GalaxyOrientation::GalaxyOrientation(int32_t spaceValue, const Matrix33& orientation)
    : space(spaceValue), m_orientation(orientation)
{
    ASSERT_TEXT(m_orientation.GetCross().IsNormalized(), L"Vector3::IsNormalized(m_orientation.GetCross())");
}

GalaxyOrientation::GalaxyOrientation(int32_t spaceValue, const Vector3& direction) : space(spaceValue)
{
    m_orientation.SetOrientation(direction, ORIENTATION_WORLD_UP);
    ASSERT_TEXT(m_orientation.GetCross().IsNormalized(), L"Vector3::IsNormalized(m_orientation.GetCross())");
}

Matrix33 GalaxyOrientation::GetWorldOrientation(const Matrix33& referenceRotation) const
{
    Matrix33 result(m_orientation);
    if (space == GALAXY_SPACE_RELATIVE)
    {
        result *= referenceRotation;
    }
    return result;
}

void GalaxyOrientation::Load(Archive& archive)
{
    archive.ReadInt(L"space", space);
    archive.ReadMatrix33(L"orientation", m_orientation);
}

void GalaxyOrientation::Save(Archive& archive) const
{
    archive.WriteInt(L"space", space);
    archive.WriteMatrix33(L"orientation", m_orientation);
}

} // namespace Yarv
