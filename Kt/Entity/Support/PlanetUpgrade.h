#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Kt/Player/PerNormalPlayerArray.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>

namespace Yarv
{

class Entity;

// The six ways a planet improves. Written by name; "Invalid" is -1.
namespace PlanetUpgradePathType
{
enum Enum : int32_t
{
    Invalid = -1,
    Population,
    CivilianModules,
    TacticalModules,
    Home,
    ArtifactLevel,
    Infrastructure,
    Count
};
// Null, after the assertion, outside the range ("Invalid" for -1).
const wchar_t* ToString(Enum value);
const wchar_t* GetNameStringID(Enum value);
Enum FromString(const wchar_t* text);
} // namespace PlanetUpgradePathType

namespace PlanetUpgradeModuleSlotType
{
enum Enum : int32_t
{
    Invalid = -1,
    Civilian,
    Tactical,
    Count
};
const wchar_t* ToString(Enum value);
const wchar_t* GetNameStringID(Enum value);
// The path whose stages give the slots; -1, after the assertion, for anything else.
PlanetUpgradePathType::Enum GetPathType(Enum value);
} // namespace PlanetUpgradeModuleSlotType

namespace PlanetUpgradePathCanQueueNextStageStatus
{
enum Enum : int32_t
{
    CANQUEUE,
    NOTOWNEDBYPLAYER,
    NOTENOUGHCREDITS,
    NOTENOUGHMETAL,
    NOTENOUGHCRYSTAL,
    LASTSTAGEUPGRADED,
    LASTSTAGEQUEUED,
    Count
};
// Null for a value outside the range.
const wchar_t* GetStringID(Enum value);
} // namespace PlanetUpgradePathCanQueueNextStageStatus

// One stage of one path: its price, its time and what it gives. A stage reads and writes only the
// keys of its own path.
class PlanetUpgradePathStageDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool IsHomePlanet() const;
    float GetMaxPopulation() const;
    float GetPopulationGrowthRate() const;
    float GetMaxHealth() const;
    int GetMaxModuleConstructorCount() const;
    float GetMaxModuleSlotCount(PlanetUpgradeModuleSlotType::Enum slotType) const;
    // Credits: the tax bonus (Home, Population); metal and crystal: the Home income bonuses.
    float GetIncomeBonus(ResourceType::Enum resource) const;

    PlanetUpgradePathType::Enum pathType = PlanetUpgradePathType::Invalid;
    Price price;
    float upgradeTime = 0.0f;
    bool isHomePlanet = false;
    float maxPopulation = 0.0f;
    float populationGrowthRate = 0.0f;
    float maxHealth = 0.0f;
    int maxModuleConstructorCount = 0;
    FixedArray<float, PlanetUpgradeModuleSlotType::Count> maxModuleSlotCount;
    // "homePlanetTaxRateBonus" on the Home path, "developmentTaxPenalty" on the Population path.
    float taxRateBonus = 0.0f;
    float homePlanetMetalIncomeBonus = 0.0f;
    float homePlanetCrystalIncomeBonus = 0.0f;
};

class PlanetUpgradePathDef : public Archivable
{
public:
    static constexpr int MAX_STAGES = 10;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    PlanetUpgradePathType::Enum pathType = PlanetUpgradePathType::Invalid;
    FixedVector<PlanetUpgradePathStageDef, MAX_STAGES> stages;
};

// The six paths of a planet kind, "path:Population" to "path:Infrastructure".
class PlanetUpgradeDef : public Archivable
{
public:
    PlanetUpgradeDef();
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    const PlanetUpgradePathDef& GetPath(PlanetUpgradePathType::Enum type) const { return paths[type]; }

    FixedArray<PlanetUpgradePathDef, PlanetUpgradePathType::Count> paths;
};

// The state of one path on one planet: the stage reached, the stages paid for and waiting, and the
// progress of the one in work.
class PlanetUpgradePath : public Archivable
{
public:
    PlanetUpgradePath();
    void Bind(Entity* pPlanet, const PlanetUpgradePathDef* pDef);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

    PlanetUpgradePathType::Enum GetPathType() const;
    int GetMaxLevel() const;
    int GetCurrentStage() const { return m_CurrentStage; }
    int GetHighestLevelReached(int playerIndex) const;

    int GetQueuedStageCount(UISimulationContext context) const;
    UISimulationValue<int>& GetPendingQueuedStageCount() { return m_PendingQueuedStageCount; }
    bool CanCancelQueue(bool postMessages, UISimulationContext context) const;

    int GetNextStageIndex(UISimulationContext context) const;
    // The price after the owner's research, the planet's bonuses and buffs; never below 0 and
    // never a non-finite amount.
    Price GetStagePrice(int stage) const;
    Price GetNextStagePrice(UISimulationContext context) const;
    Price GetLastQueuedStagePrice(UISimulationContext context) const;
    float GetStageUpgradeTime(int stage) const;
    float GetNextStageUpgradeTime() const;
    // Null for a path without stages; a stage beyond the path gives its last.
    const PlanetUpgradePathStageDef* GetStageDef(int stage) const;
    const PlanetUpgradePathStageDef* GetCurrentStageDef() const { return GetStageDef(m_CurrentStage); }
    const PlanetUpgradePathStageDef* GetNextStageDef() const
    {
        return GetStageDef(GetNextStageIndex(UISimulationContext::UI));
    }
    const PlanetUpgradePathStageDef* GetLastQueuedStageDef() const
    {
        return GetStageDef(m_CurrentStage + m_QueuedStageCount);
    }

    PlanetUpgradePathCanQueueNextStageStatus::Enum GetCanQueueNextStageStatus(bool postMessages,
                                                                              UISimulationContext context) const;
    bool CanQueueNextStage(bool postMessages, UISimulationContext context) const
    {
        return GetCanQueueNextStageStatus(postMessages, context) == PlanetUpgradePathCanQueueNextStageStatus::CANQUEUE;
    }

    // Both refuse (after the assertion) when not allowed; true when something changed.
    bool QueueNextStage();
    bool CancelQueue(int playerIndex);
    void AdvanceStages(int count);
    void Update(float elapsed);
    void ResetForNewOwner(int previousOwnerIndex);
    // Sets the stage without refunds or effects (another planet became the home planet).
    void SetCurrentStageDirectly(int stage) { m_CurrentStage = stage; }

    float GetQueuedProgress(UISimulationContext context) const;
    float GetQueuedTimeOfCurrentStage() const;
    float GetArtifactLevelFraction(int playerIndex) const;
    float GetNextArtifactLevelFraction(int playerIndex) const;

private:
    void ResetProgress();
    void ApplyHomePlanetRule(int playerIndex);
    float GetLevelFraction(int level) const;

    Entity* m_pPlanet = nullptr;
    const PlanetUpgradePathDef* m_pDef = nullptr;
    int32_t m_CurrentStage = 0;
    int32_t m_QueuedStageCount = 0;
    UISimulationValue<int> m_PendingQueuedStageCount;
    float m_PrevQueuedPerc = 0.0f;
    float m_NextQueuedPerc = 0.0f;
    float m_PrevQueuedTime = 0.0f;
    float m_NextQueuedTime = 0.0f;
    FixedArray<float, PlanetUpgradePathDef::MAX_STAGES> m_QueuedTime;
    IntPerNormalPlayerArray m_HighestLevelReachedPerPlayer;
};

// A planet's six paths and the values its stages give the planet.
class PlanetUpgrade : public Archivable
{
public:
    PlanetUpgrade(Entity* pPlanet, const PlanetUpgradeDef& def);
    PlanetUpgrade(const PlanetUpgrade&) = delete;
    PlanetUpgrade& operator=(const PlanetUpgrade&) = delete;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

    // Null, after the assertion, for a type outside the six.
    PlanetUpgradePath* GetPath(PlanetUpgradePathType::Enum type);
    const PlanetUpgradePath* GetPath(PlanetUpgradePathType::Enum type) const;

    // Builds the stage queued earliest across the paths; ties go to the lower path type.
    void Update(float elapsed);
    void ResetAllPaths(int previousOwnerIndex);

    bool IsHomePlanet() const;
    float GetMaxModuleSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool includeQueued) const;
    // Base maximum, maximum, base growth, growth.
    void GetPopulationValues(float (&values)[4]) const;
    float GetMaxPopulation(float base) const;
    float GetBaseMaxHealth() const;
    int GetMaxModuleConstructorCount() const;
    float GetIncomeBonus(ResourceType::Enum resource) const;

private:
    float GetCurrentStageValue(PlanetUpgradePathType::Enum type,
                               float (PlanetUpgradePathStageDef::*getter)() const) const;

    Entity* m_pPlanet;
    const PlanetUpgradeDef& m_Def;
    FixedArray<PlanetUpgradePath, PlanetUpgradePathType::Count> m_Paths;
};

} // namespace Yarv
