#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Sound/EntitySound.h"

namespace Yarv
{

class GalaxyPosition;
class Vector3;

// Which way a structure in orbit turns by itself.
namespace RotateFacingType
{
enum Enum
{
    Invalid = -1,
    None = 0,
    TowardsOrbitBody = 1,
    AwayFromOrbitBody = 2,
    Count
};

const wchar_t* ToString(Enum value);
} // namespace RotateFacingType

// How a structure turns: its turn rate (degrees a second in the file, radians a second in memory),
// the sound while it turns, which way it faces and whether it spins without pause.
class IAutoRotateDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float angularSpeed = 0.0f;
    FixedString<256> rotateSoundName;
    RotateFacingType::Enum rotateFacingType = RotateFacingType::None;
    bool rotateConstantly = false;
};

// Structures in orbit (planet modules and star bases) turn by themselves: towards or away from
// their gravity well, towards what they aim at, or round and round, never faster than their turn
// rate. Their own updates call in; the part keeps no simulation state of its own, only the sound
// heard while it turns.
class IAutoRotate : public EntityInterface
{
public:
    IAutoRotate(Entity* pOwner, const IAutoRotateDef& def)
        : EntityInterface(pOwner), m_pDef(&def), m_RotateSound(def.rotateSoundName.GetText())
    {
    }
    // Every turn rate 0 and no facing, for an owner whose definition holds no block.
    explicit IAutoRotate(Entity* pOwner);

    const IAutoRotateDef& GetAutoRotateDef() const { return *m_pDef; }

    // Turns by the facing type relative to the gravity well.
    void UpdateFacing(Entity* pRotator, const Entity* pOrbitBody, float dt);
    void TurnTowardsPosition(float dt, const GalaxyPosition& position, float angularSpeed);
    void SpinConstantly(float dt, const Vector3& axis, float angularSpeed);

protected:
    // The turning sound stops as it goes.
    virtual ~IAutoRotate() = default;

private:
    void TurnTowardsDirection(const Vector3& direction, float dt, float angularSpeed);

    const IAutoRotateDef* m_pDef;
    // Heard while the structure turns towards what it wants to face.
    EntitySound m_RotateSound;
};

} // namespace Yarv
