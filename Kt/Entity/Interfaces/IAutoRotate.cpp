/*
 * Turns an entity by rewriting the rotation in its spatial modification basis, either a step
 * towards a wanted direction or a free spin about an axis. UpdateFacing and TurnTowardsPosition
 * both reduce their goal to a direction vector and hand it to TurnTowardsDirection, which also
 * runs the turning sound; SpinConstantly bypasses that path and leaves the sound alone. An owner
 * without a spatial modification part is left as it is.
 */
#include "Kt/Entity/Interfaces/IAutoRotate.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/MovementConstants.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Sound/GameSound.h"

namespace Yarv
{

namespace
{

// Looked up by enum value, so the order must follow RotateFacingType. The assertion below catches
// a missing or extra name, but not two that are swapped.
const wchar_t* const ROTATE_FACING_TYPE_NAMES[] = {L"None", L"TowardsOrbitBody", L"AwayFromOrbitBody"};
static_assert(sizeof(ROTATE_FACING_TYPE_NAMES) / sizeof(ROTATE_FACING_TYPE_NAMES[0]) == RotateFacingType::Count);

const IAutoRotateDef& GetEmptyAutoRotateDef()
{
    // A function-local static outlives every part built on it, so the constructor can keep its
    // address.
    static const IAutoRotateDef empty;
    return empty;
}

} // namespace

const wchar_t* RotateFacingType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, ROTATE_FACING_TYPE_NAMES);
}

void IAutoRotateDef::Load(Archive& archive)
{
    float degrees = 0.0f;
    archive.ReadFloat(L"angularSpeed", degrees);
    // Radians from here on: 90 in the file becomes about 1.571 in memory. Save applies the inverse
    // factor.
    angularSpeed = degrees * (MathConst::Pi() / 180.0f);
    archive.ReadString(L"rotateSoundName", rotateSoundName.GetText(), decltype(rotateSoundName)::BUFFER_SIZE);
    ArchiveEnum::Read(archive, L"rotateFacingType", rotateFacingType, RotateFacingType::Count,
                      &RotateFacingType::ToString);
    archive.ReadBool(L"rotateConstantly", rotateConstantly);
}

void IAutoRotateDef::Save(Archive& archive) const
{
    archive.WriteFloat(L"angularSpeed", angularSpeed * (180.0f / MathConst::Pi()));
    archive.WriteString(L"rotateSoundName", rotateSoundName.GetText(), decltype(rotateSoundName)::BUFFER_SIZE);
    ArchiveEnum::Write(archive, L"rotateFacingType", rotateFacingType, &RotateFacingType::ToString);
    archive.WriteBool(L"rotateConstantly", rotateConstantly);
}

IAutoRotate::IAutoRotate(Entity* pOwner) : EntityInterface(pOwner), m_pDef(&GetEmptyAutoRotateDef()) {}

void IAutoRotate::UpdateFacing(Entity* pRotator, const Entity* pOrbitBody, float dt)
{
    // The direction is measured from pRotator but the rotation applied is the owner's, so both
    // must be the same entity.
    ASSERT_TEXT(pRotator->GetIAutoRotatePtr() == this, L"rotator->GetIAutoRotatePtr() == this");
    const Vector3 towards = ISpatial::GetVectorBetween(pRotator, pOrbitBody);
    switch (m_pDef->rotateFacingType)
    {
        case RotateFacingType::None:
            break;
        case RotateFacingType::TowardsOrbitBody:
            TurnTowardsDirection(towards, dt, m_pDef->angularSpeed);
            break;
        case RotateFacingType::AwayFromOrbitBody:
            TurnTowardsDirection(-towards, dt, m_pDef->angularSpeed);
            break;
        default:
            ASSERT_TEXT(false, L"false");
            break;
    }
}

void IAutoRotate::TurnTowardsPosition(float dt, const GalaxyPosition& position, float angularSpeed)
{
    // The caller gives the turn rate here; the definition's own rate is not consulted.
    TurnTowardsDirection(ISpatial::GetVectorToPosition(GetOwner(), position), dt, angularSpeed);
}

void IAutoRotate::SpinConstantly(float dt, const Vector3& axis, float angularSpeed)
{
    ISpatialModification* const pModification = GetOwner()->GetISpatialModificationPtr();
    if (pModification == nullptr)
    {
        return;
    }
    Matrix33& rotation = pModification->GetBasis().rotation;
    // The angle is rate times time: 0.5 radians a second over 0.1 seconds adds 0.05 radians.
    rotation *= Matrix33::CreateRotationAboutAxis(axis, angularSpeed * dt);
    // Repeated products gather rounding error, which would slowly skew or scale the axes.
    rotation.Orthonormalize();
}

void IAutoRotate::TurnTowardsDirection(const Vector3& direction, float dt, float angularSpeed)
{
    ISpatialModification* const pModification = GetOwner()->GetISpatialModificationPtr();
    if (pModification == nullptr)
    {
        return;
    }
    // A shield generator turns its back to what it shields.
    const bool isShieldGenerator = IPlanetModule::IsEntityOfRoleType(GetOwner(), PlanetModuleRoleType::SHIELDGENERATOR);
    Matrix33& rotation = pModification->GetBasis().rotation;
    Matrix33 wanted;
    // The present up axis goes in with the direction, since a direction alone leaves the roll
    // open.
    wanted.SetOrientation(isShieldGenerator ? -direction : direction, rotation.GetUp());
    // The quaternion step is half the angle turned.
    const bool isReached = Matrix33::RotateTowards(wanted, rotation, 0.5f * angularSpeed * dt);
    rotation.Orthonormalize();
    // The sound is refreshed on each step that falls short of the goal and stopped on the step
    // that reaches it.
    if (isReached)
    {
        GameSound::StopEntitySound(m_RotateSound);
    }
    else
    {
        GameSound::UpdateEntitySound(*GetOwner(), m_RotateSound);
    }
}

} // namespace Yarv
