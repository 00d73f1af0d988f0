#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/WeaponEffects.h"

namespace Yarv
{

class GalaxyBasis;

// How a cannon shell flies and what it does where it lands.
class ICannonShellDefinition : public Archivable
{
public:
    using AssetName = WeaponEffectsDef::AssetName;
    static constexpr int TEXT_SIZE = AssetName::BUFFER_SIZE;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Speed gained per second, speed at launch, and the cap.
    float acceleration = 0.0f;
    float startingSpeed = 0.0f;
    float maxSpeed = 0.0f;
    EntityDefName buffToApplyOnImpact;
    AssetName planetImpactEffectName;
    WeaponEffectsDef::SoundList planetImpactSounds;
    float planetImpactCameraShakeMaxSize = 0.0f;
    float planetImpactCameraShakeStrength = 0.0f;
    float planetImpactCameraShakeDuration = 0.0f;
    AssetName meshName;
    AssetName mainViewIcon;
    AssetName picture;
    AssetName nameStringID;
    AssetName descStringID;
    // Whether the shell's mesh is drawn; its icon is shown either way.
    bool renderMesh = true;
};

// A shell fired at a planet in another gravity well. It flies straight at the planet, gaining
// speed every update up to its cap, and moves its whole speed each update (only the gain is scaled
// by the elapsed time). Once it has passed the planet's centre it lands: the planet receives the
// impact buff, and the shell is released whether or not the planet is still there.
class ICannonShell : public EntityInterface
{
public:
    ICannonShell(Entity* pOwner, const ICannonShellDefinition* pDefinition)
        : EntityInterface(pOwner), m_pDefinition(pDefinition)
    {
    }

    const ICannonShellDefinition* GetCannonShellDefinition() const { return m_pDefinition; }
    Entity* GetTargetPlanet() const { return m_pTargetPlanet; }
    float GetSpeed() const { return m_Speed; }

    // Places the shell, gives it to the player and sends it at the planet; every player but the
    // launcher hears that a shell is coming.
    void Launch(Entity* pTargetPlanet, int playerIndex, const GalaxyBasis& start);
    // From the galaxy's cannon shell step.
    void Update(float elapsed);
    // A planet that leaves the galaxy is no longer flown at.
    void ForgetEntity(const Entity* pEntity);

    // "speed", "targetPlanet".
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    virtual ~ICannonShell() = default;

private:
    void Impact();

    const ICannonShellDefinition* m_pDefinition;
    Entity* m_pTargetPlanet = nullptr;
    float m_Speed = 0.0f;
};

} // namespace Yarv
