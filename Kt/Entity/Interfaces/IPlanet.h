#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/Timer.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Kt/Entity/Support/PlanetRuin.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include "Kt/Entity/Support/PlanetBonuses.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include <cstdint>

namespace Yarv
{

class GalaxyBasis;

// One kind of planet as its definition file describes it: its looks, resources, upgrade paths,
// health regeneration, whether and how it can be colonised, its bonuses and its ambient sound.
class IPlanetDefinition : public Archivable
{
public:
    static constexpr int MAX_MESH_INFOS = 5;
    static constexpr int MAX_SKYBOX_SCALARS = 10;
    using Name = FixedString<256>;

    // One look a planet of the kind may take; each planet picks one when it is made.
    class MeshInfo : public Archivable
    {
    public:
        MeshInfo() : cloudColor(0.0f, 0.0f, 0.0f, 0.0f) {}
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        Name typeNameStringID;
        Name asteroidTemplate;
        Name dustCloudTemplate;
        Name meshName;
        Color cloudColor;
        float nullMeshRadius = 0.0f;
        Name nullMeshParticleEffect;
        Name hudIcon;
        Name smallHudIcon;
        Name infoCardIcon;
        Name mainViewIcon;
        Name undetectedMainViewIcon;
        Name picture;
    };

    class SkyboxScalars : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        float diffuseScalar = 1.0f;
        float ambientScalar = 1.0f;
    };

    IPlanetDefinition() : glowColor(0.0f, 0.0f, 0.0f, 0.0f), ringColor(0.0f, 0.0f, 0.0f, 0.0f) {}
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedVector<MeshInfo, MAX_MESH_INFOS> meshInfo;
    float minZoomDistanceMult = 1.0f;
    Color glowColor;
    Color ringColor;
    Name cloudLayerTextureName;
    PlanetResourceSetupInfo planetResourceSetupInfo;
    bool isAsteroid = false;
    float healthRegenRate = -1.0f;
    PlanetUpgradeDef planetUpgradeDef;
    float ringsChance = 0.0f;
    bool isColonizable = true;
    ResearchPlanetType::Enum planetTypeForResearch = ResearchPlanetType::Invalid;
    FixedVector<SkyboxScalars, MAX_SKYBOX_SCALARS> skyboxScalars;
    DynamicVector<EntityDefName, 1> requiredPlanetBonuses;
    DynamicVector<EntityDefName, 1> possibleRandomPlanetBonuses;
    Name ambienceSoundID;
    // Every planet file states it; a file that does not draws the ordinary look.
    bool renderAsVolcanic = false;
};

// Another player's envoy bonus on a planet.
class PlanetaryEnvoyBonusInfo : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float lastUpdateTime = 0.0f;
    float lastDecayTime = 0.0f;
    float bonus = 0.0f;
    int32_t playerIndex = -1;
};

// Why a player may not colonise a planet.
namespace PlanetColonizeStatus
{
enum Enum : int32_t
{
    CanColonize = 0,
    NotColonizable = 1,
    AlreadyOwned = 2,
    AlreadyBeingColonized = 3,
    NeedsResearch = 4,
    TakeOverCulture = 5,
    HasDebuff = 6,
    BlockedByEnemyStarBase = 7,
};
// The message the colonise ability shows; null for CanColonize.
const wchar_t* GetStringID(Enum status);
} // namespace PlanetColonizeStatus

// The planet part of an entity: health and bombing, population and resources, upgrade paths,
// ruin, colonisation, allegiance and the envoy bonuses other players earn on it.
class IPlanet : public EntityInterface
{
public:
    // Reasons of an owner change.
    static constexpr int OWNER_CHANGE_OTHER = 0;
    static constexpr int OWNER_CHANGE_LOST_TO_CULTURE = 1;

    IPlanet(Entity* pOwner, const IPlanetDefinition& definition);
    IPlanet(const IPlanet&) = delete;
    IPlanet& operator=(const IPlanet&) = delete;

    // The module register and the bonus and artifact records, which the rest of the game reaches
    // directly.
    PlanetModules modules;
    PlanetBonuses bonuses;
    PlanetArtifacts artifacts;

    // Supplied by the planet entity.
    virtual void ChangeToRuinedMesh(int ruinType) = 0;
    virtual const wchar_t* GetTypeNameStringID() const = 0;
    virtual const wchar_t* GetAsteroidTemplate() const = 0;
    virtual const wchar_t* GetDustCloudTemplate() const = 0;
    virtual Color GetCloudColor() const = 0;
    virtual const GalaxyBasis& GetPlanetBasis() const = 0;
    virtual float GetPlanetRadius() const = 0;
    // The name of the mesh the planet shows now; rays for impacts are cast against it.
    virtual const wchar_t* GetSurfaceMeshName() const = 0;

    // Where bombs, shells and buff effects meet the planet: a direction drawn from the simulation
    // stream within angleVarianceInRadians of the given one, times the distance at which the
    // planet's mesh (or, onShield, its shield mesh's bounding sphere) lies that way from its centre.
    GalaxyPositionOffset GetSurfaceImpactOffset(const Vector3& direction, float angleVarianceInRadians,
                                                bool onShield) const;

    void Read(Archive& archive);
    void Write(Archive& archive) const;
    uint32_t GetCheckSum() const;

    // Set-up.
    void SetUpRingsAndResources();
    void ResetHealthAndAllegiance();
    void AssignPlanetTypeIndex(int planetTypeIndex) { m_PlanetTypeIndex = planetTypeIndex; }
    int GetPlanetTypeIndex() const { return m_PlanetTypeIndex; }

    // Queries.
    const IPlanetDefinition& GetDefinition() const { return m_Definition; }
    PlanetUpgrade& GetPlanetUpgrade() { return m_PlanetUpgrade; }
    const PlanetUpgrade& GetPlanetUpgrade() const { return m_PlanetUpgrade; }
    PlanetResources& GetPlanetResources() { return m_Resources; }
    const PlanetResources& GetPlanetResources() const { return m_Resources; }
    PlanetRuin& GetPlanetRuin() { return m_Ruin; }
    float GetHealth() const { return m_Health; }
    float GetMaxHealth() const;
    float GetHealthFraction() const;
    float GetHealthRegenRate() const;
    bool WasRecentlyBombed(bool forHealth) const;
    bool IsUnderAttack() const;
    float GetEnvoyBonus(int playerIndex) const;
    int GetEnvoyBonusCount() const { return m_EnvoyBonuses.Size(); }
    float GetExperienceForDestroying() const;
    int GetLastBomberPlayerIndex() const { return m_LastBomberPlayerIndex; }
    bool HasRings() const { return m_HasRings; }
    float GetLastTimePlayerOwnerChanged() const { return m_LastTimePlayerOwnerChanged; }
    const EntityList& GetIncomingEntryVehicles() const { return m_IncomingEntryVehicles; }

    // The orbital elevators drawn for the population, and how they spread over the seven slots.
    static constexpr int ELEVATOR_SLOT_COUNT = 7;
    static int GetElevatorCount(float population, bool isOwned);
    static void GetElevatorSlotCounts(int elevatorCount, int (&slotCounts)[ELEVATOR_SLOT_COUNT]);

    // Changes.
    void AdjustHealth(float delta);
    bool OnBombed(Entity* pBomber, float damage, float populationKilled);
    void AddEnvoyBonus(int playerIndex, float amount);
    void AddIncomingEntryVehicle(Entity* pVehicle);
    void RemoveIncomingEntryVehicle(Entity* pVehicle);
    void ReleaseIncomingEntryVehicles();
    // An entity leaves the galaxy or dies: the planet's asteroids and module constructors forget it.
    void RefreshModulesAndResources(Entity* pEntity);
    void Update(float elapsed);
    void SlowAIUpdate();

    // Allegiance.
    float GetAllegiance() const { return m_Allegiance; }
    float GetAllegianceRate() const { return m_AllegianceRate; }
    static float GetBaseAllegianceAtDistance(int distance);
    static float GetBaseAllegianceFar();
    float GetMaxAllegiance() const;
    float GetAllegianceRateFromCulture() const;
    void UpdateAllegiance(float elapsed);
    void CheckCultureTakeover(float elapsed);
    void AdjustAllegiance(float delta);
    bool IsAllegianceInDanger() const;

    // Colonisation and owner changes.
    PlanetColonizeStatus::Enum GetCanColonizeStatus(int playerIndex, bool useKnowledge) const;
    bool CanColonize(int playerIndex, bool useKnowledge) const
    {
        return GetCanColonizeStatus(playerIndex, useKnowledge) == PlanetColonizeStatus::CanColonize;
    }
    // The player's research subject that allows colonising this planet's type; null when the player
    // has none or the type needs no research.
    Entity* GetColonizePrerequisiteResearch(int playerIndex) const;
    void StartColonizing(int playerIndex, float time, bool force, bool notify);
    void CheckColonizationTimer();
    void FinishColonizing(bool notify);
    int GetColonizingPlayerIndex() const { return m_ColonizingPlayerIndex; }
    float GetTimeUntilColonized() const { return m_TimeUntilColonized; }
    // Every owner change of a planet goes through here, with its reason.
    void ChangeOwner(int newPlayerIndex, int reason);
    // Called by the planet entity after its owner index changed, with the reason ChangeOwner gave
    // (any other change counts as OWNER_CHANGE_OTHER).
    void OnPlanetOwnerChanged(int oldPlayerIndex);
    void OnPlanetOwnerChanged(int oldPlayerIndex, int reason);
    void UpdateHomePlanetDistance();
    int GetHomePlanetDistance() const { return m_HomePlanetDistance; }
    static int GetHomePlanetDistance(const Entity* pHome, const Entity* pPlanet, int playerIndex);
    void RefreshPlayerViews();

protected:
    virtual ~IPlanet();

private:
    PlanetaryEnvoyBonusInfo* FindEnvoyBonus(int playerIndex);
    // Never below 0 nor above the diplomacy data's maximum.
    static float ClampEnvoyBonus(float bonus);
    void ResetForOwnerChange(int oldPlayerIndex);
    // What the local player hears of the change: its own planet lost, an ally's lost, an enemy's
    // planet it bombed lost, or a planet it acquired.
    void TellOwnerChange(int oldPlayerIndex, int newPlayerIndex, int reason);
    // The owner's diplomacy records a change of a player's envoy bonus here.
    void RecordEnvoyBonusChange(int playerIndex, float change);
    // The owners of the wells across this planet's lanes now border the new owner and no longer
    // the old one, and each side records it.
    void TellNeighboursOfOwnerChange(int oldPlayerIndex, int newPlayerIndex);

    const IPlanetDefinition& m_Definition;
    int32_t m_PlanetTypeIndex = -1;
    EntityList m_IncomingEntryVehicles;
    bool m_HasBeenBombed = false;
    Timer<1> m_HasBeenBombedTimer;
    int32_t m_LastBomberPlayerIndex = -1;
    PlanetRuin m_Ruin;
    Timer<1> m_BeingColonizedTimer;
    float m_TimeUntilColonized = -1.0f;
    int32_t m_ColonizingPlayerIndex = -1;
    float m_Health = 0.0f;
    float m_Allegiance = 0.0f;
    float m_AllegianceRate = 0.0f;
    int32_t m_HomePlanetDistance = -1;
    DynamicVector<PlanetaryEnvoyBonusInfo, 1> m_EnvoyBonuses;
    PlanetResources m_Resources;
    Timer<0> m_ColonizedTimer{false};
    float m_LastTimePlayerOwnerChanged = -1.0f;
    bool m_HasRings = false;
    PlanetUpgrade m_PlanetUpgrade;
    int m_PendingOwnerChangeReason = OWNER_CHANGE_OTHER;
};

} // namespace Yarv
