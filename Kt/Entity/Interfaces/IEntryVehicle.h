#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"

namespace Yarv
{

class EntityDefName;

// How an entry vehicle looks and sounds as it enters the atmosphere and lands.
class IEntryVehicleDefinition : public Archivable
{
public:
    using AssetName = FixedString<256>;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    AssetName atmosphereEntryEffectName;
    bool hasSurfaceImpactEffect = false;
    AssetName surfaceImpactEffectName;
    AssetName surfaceImpactSoundID;
    AssetName launchSoundID;
};

// Where an entry vehicle lands: the planet and the point's offset from the planet's centre.
struct EntryVehicleImpactInfo
{
    Entity* pTargetPlanet = nullptr;
    GalaxyPositionOffset impactPointOffset;
};

// A craft launched from a ship at a point on a planet. It flies there under its own move, enters
// the atmosphere once it is close enough, and on arrival lands: the planet lets go of it and it
// leaves the galaxy.
class IEntryVehicle : public EntityInterface
{
public:
    // The entry state.
    static constexpr int STATE_IDLE = -1;
    static constexpr int STATE_TRAVELLING = 0;
    static constexpr int STATE_ENTERING_ATMOSPHERE = 1;

    IEntryVehicle(Entity* pOwner, const IEntryVehicleDefinition* pDefinition)
        : EntityInterface(pOwner), m_pDefinition(pDefinition)
    {
    }

    // Creates a vehicle of the definition at the launcher, moved by the offset in the launcher's
    // axes, and sends it at the impact point; null when the definition makes no entry vehicle.
    static Entity* Launch(const EntityDefName& definitionName, Entity& launcher,
                          const GalaxyPositionOffset& launchOffset, const EntryVehicleImpactInfo& impact);

    const IEntryVehicleDefinition* GetEntryVehicleDefinition() const { return m_pDefinition; }
    Entity* GetTargetPlanet() const { return m_pTargetPlanet; }
    int GetEntryState() const { return m_EntryState; }
    const GalaxyPositionOffset& GetImpactPointOffset() const { return m_ImpactPointOffset; }

    // From the galaxy's entry vehicle step.
    void Update();

    // "TargetPlanet", "ImpactPointOffset", "EntryState".
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    virtual ~IEntryVehicle() = default;

    // Presentation at launch: the exhaust takes the colour of the launcher's player.
    virtual void OnLaunched(const Entity& launcher) {}

private:
    void SetTarget(const EntryVehicleImpactInfo& impact);
    void Land();

    const IEntryVehicleDefinition* m_pDefinition;
    Entity* m_pTargetPlanet = nullptr;
    GalaxyPositionOffset m_ImpactPointOffset;
    int m_EntryState = STATE_IDLE;
};

} // namespace Yarv
