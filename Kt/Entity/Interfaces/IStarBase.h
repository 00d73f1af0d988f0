#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/StarBaseUpgradeBoolPropertyType.h"
#include "Kt/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class Archive;
class File;

class IStarBaseDef : public Archivable
{
public:
    static constexpr int MAX_UPGRADE_TYPES = 9;
    static constexpr int STRING_SIZE = 256;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    std::wstring mainViewIcon;
    float experiencePointsForDestroying = 0.0f;
    std::wstring nameStringID;
    std::wstring picture;
    PlayerEntityCountType::Enum statCountType = PlayerEntityCountType::Invalid;
    EntityDefName creationSourceAbility;
    int32_t maxUpgradeLevelCount = 0;
    FixedVector<EntityDefName, MAX_UPGRADE_TYPES> upgradeTypes;
    // What the owner must have researched before the star base builds; "researchPrerequisites".
    ResearchPrerequisites researchPrerequisites;
};

// The star base part of an entity: it owns one upgrade entity per upgrade kind of its definition
// and derives every figure of the star base from the current stages of those upgrades.
class IStarBase : public EntityInterface
{
public:
    static constexpr int MAX_UPGRADES = IStarBaseDef::MAX_UPGRADE_TYPES;

    IStarBase(Entity* pOwner, const IStarBaseDef& def) : EntityInterface(pOwner), m_Def(def) {}

    const IStarBaseDef& GetDefinition() const { return m_Def; }

    // A constructor deploys a star base of the type where it stands and is spent doing it: the
    // type must be one of its race's star bases. Null when nothing was created.
    static Entity* CreateFromConstructor(Entity& constructor, const EntityDefName& starBaseType);
    // The star base takes its place, owner and upgrades from the ship that deploys it.
    void SetupFromCreator(Entity& creator);
    // Creates one upgrade entity per named upgrade kind; a star base set up from a creator does
    // it itself.
    void CreateUpgrades();
    void Update(float elapsed);

    int GetUpgradeCount() const { return m_Upgrades.Size(); }
    Entity* GetUpgrade(int index) const;
    int GetUsedUpgradeLevels(bool isQueuedIncluded, UISimulationContext context) const;
    // Summed over the upgrades, except the shield mitigation, of which the largest counts.
    float GetUpgradePropertyValue(StarBaseUpgradePropertyType::Enum type, bool isProjected) const;
    bool HasUpgradeBoolProperty(StarBaseUpgradeBoolPropertyType::Enum type) const;
    Price GetTotalPrice() const;
    float GetBuildTimeScalar() const;

    // Releases the upgrade entities with the star base.
    void ReleaseUpgrades();

    void Read(Archive& archive);
    void Write(Archive& archive) const;
    uint32_t GetCheckSum() const;
    void PrintCheckSum(File& file) const;

    // The star base entity's upgrade property; 0 for an entity without a star base part.
    static float GetEntityUpgradePropertyValue(const Entity* pEntity, StarBaseUpgradePropertyType::Enum type);

protected:
    ~IStarBase() = default;

private:
    void AdvanceUpgrades(float elapsed);

    const IStarBaseDef& m_Def;
    FixedVector<Entity*, MAX_UPGRADES> m_Upgrades;
};

} // namespace Yarv
