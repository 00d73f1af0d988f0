#pragma once

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Research/ResearchField.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class EntityDefName;
class IPlayer;

// The research of one player: its research subjects, one queue per field researching one level at
// a time, the lab tier of each field, and what the levels add up to. Two views of the sums are
// kept: the current one (finished levels) that the game plays by, and the future one that also
// counts the levels bought and still queued, for screens and planners.
class PlayerResearch
{
public:
    static constexpr int FLEET_LEVEL_COUNT = 9;
    static constexpr int TIER_COUNT = 8;

    class FieldInfo
    {
    public:
        uint32_t GetCheckSum() const;
        void Load(Archive& archive);
        void Save(Archive& archive) const;

        int32_t builtModuleCount = 0;
        int32_t builtAndQueuedModuleCount = 0;
        int32_t currentTier = -1;
        int32_t futureTier = -1;
    };

    using LabRoleTypes = FixedVector<PlanetModuleRoleType::Enum, 2>;
    using ModuleCounts = FixedArray<int, PlanetModuleRoleType::Count>;

    explicit PlayerResearch(IPlayer& owner);

    // The planet module roles whose modules count as labs of the field.
    static LabRoleTypes GetLabModuleRoleTypes(ResearchField::Enum field);

    // Subjects. Creation takes the race's list in order; destruction releases them all.
    void CreateResearchSubjects(const EntityDefName* pNames, int count);
    void DestroyResearchSubjects();
    const EntityList& GetResearchSubjects() const { return m_ResearchSubjects; }
    Entity* FindSubjectByName(const EntityDefName& name) const;
    // A released subject leaves the lists.
    void OnEntityRemoved(Entity& entity, bool isReleased);

    // Queues: one entry per level bought and not yet finished.
    void QueueSubject(Entity& subject);
    void DequeueSubject(Entity& subject);
    const EntityList& GetQueue(ResearchField::Enum field) const { return m_Queues[field]; }
    Entity* GetFirstResearchableQueuedSubject(ResearchField::Enum field) const;

    // Views.
    void RebuildModifierTables(bool isFuture);
    // Inline: combat reads a few kinds for every shot and every candidate target, and with the kind
    // known where it is asked the checks fold away.
    float GetResearchFloatModifier(ResearchFloatModifierType::Enum type, bool isQueuedIncluded = false) const
    {
        if (type < 0 || type >= ResearchFloatModifierType::Count)
        {
            ASSERT(false);
            return 0.0f;
        }
        ASSERT_TEXT(!IsPerTargetKind(type), L"modifierType is not a per-target kind");
        return GetView(isQueuedIncluded).floatValues[type];
    }
    float GetResearchFloatModifierMultiplier(ResearchFloatModifierType::Enum type, bool isQueuedIncluded = false) const
    {
        return ModifierToMultiplier(GetResearchFloatModifier(type, isQueuedIncluded));
    }
    float GetPlanetPopulationCapAdjustment(ResearchPlanetType::Enum planetType, bool isQueuedIncluded = false) const;
    // Kinds 51 and 52 only.
    float GetPlanetUpgradeAdjustment(int pathType, ResearchFloatModifierType::Enum type,
                                     bool isQueuedIncluded = false) const;
    // The four weapon kinds only. Inline for the same reason: every weapon's damage and cooldown ask it.
    float GetWeaponAdjustment(WeaponClassType::Enum weaponClass, ResearchFloatModifierType::Enum type,
                              bool isQueuedIncluded = false) const
    {
        const ResearchModifierValues& view = GetView(isQueuedIncluded);
        const FixedArray<float, WeaponClassType::Count>* pPerClass = nullptr;
        switch (type)
        {
            case ResearchFloatModifierType::WeaponDamageAdjustment:
                pPerClass = &view.weaponDamageAdjustment;
                break;
            case ResearchFloatModifierType::WeaponIgnoresShieldsAdjustment:
                pPerClass = &view.weaponIgnoresShieldsAdjustment;
                break;
            case ResearchFloatModifierType::WeaponRangeAdjustment:
                pPerClass = &view.weaponRangeAdjustment;
                break;
            case ResearchFloatModifierType::WeaponRateOfFireAdjustment:
                pPerClass = &view.weaponRateOfFireAdjustment;
                break;
            default:
                ASSERT(false);
                return type >= 0 && type < ResearchFloatModifierType::Count ? view.floatValues[type] : 0.0f;
        }
        const float general = view.floatValues[type];
        if (weaponClass < 0 || weaponClass >= WeaponClassType::Count)
        {
            return general;
        }
        return (*pPerClass)[weaponClass] + general;
    }
    bool GetResearchBoolModifier(ResearchBoolModifierType::Enum type) const;
    bool IsPlanetTypeColonizable(ResearchPlanetType::Enum planetType) const;
    // Whether research lets the player offer pacts of the type.
    bool IsPactUnlocked(AllianceType::Enum type) const;
    const EntityDefName& GetPactUnlockEntityDefName(AllianceType::Enum type) const;
    float GetShipSlotsMultiplier(bool isQueuedIncluded) const;
    int GetCapitalShipSlotLevel() const;
    int GetShipSlotLevel() const;
    // The race's hyperspace speed with the research's adjustment: between stars or within one, and
    // through a phase gate.
    float GetHyperspaceSpeed(bool isBetweenStars, bool isThroughPhaseGate) const;
    float ApplyIncomeLoss(float value) const;

    // Prerequisites. Unmet with the message flag raises the one message of the first unmet entry
    // for the local player.
    bool ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool isMessageShown,
                             bool isQueuedIncluded) const;
    bool CheckPrerequisite(const ResearchPrerequisite& prerequisite, bool isMessageShown, bool isQueuedIncluded) const;
    Entity* FindFirstUnmetPrerequisite(const ResearchPrerequisites& prerequisites) const;

    // Lab tiers: counted from the player's lab modules, or from given counts per module role.
    void UpdateFieldTiers();
    void UpdateFieldTiers(const ModuleCounts& builtCounts, const ModuleCounts& builtAndQueuedCounts);
    int GetCurrentTier(ResearchField::Enum field) const;
    int GetFutureTier(ResearchField::Enum field) const;
    int GetBuiltModuleCount(ResearchField::Enum field) const;
    int GetBuiltAndQueuedModuleCount(ResearchField::Enum field) const;
    bool HasAvailableResearch() const { return m_HasAvailableResearch; }

    // Fleet research tables, level 0..8.
    int GetCapitalShipSlotsAtLevel(int level) const;
    int GetFleetSupplyAtLevel(int level) const;
    float GetIncomeLostAtLevel(int level) const;

    float GetTimeOfNextRebellion() const { return m_TimeOfNextRebellion; }

    // The periodic update: research progress, constant experience and rebellions.
    void Update(float seconds);

    uint32_t GetCheckSum() const;
    // Counts and references are checked: a queue entry that is not one of the player's subjects of
    // that field fails the archive.
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    // Once the references of a load are resolved: false when the subjects or queues are broken
    // (a queue entry that is no subject of its field, or more entries than queued levels);
    // otherwise the derived state is rebuilt.
    bool ValidateLoaded();
    // After a load or a set-up: the views, the flag and the fleet tables rebuilt from the subjects.
    void RebuildDerived();

protected:
    ~PlayerResearch() = default;

private:
    void RefreshHasAvailableResearch();
    void BuildFleetLevelTables();
    void UpdateRebellion();
    const ResearchModifierValues& GetView(bool isFuture) const { return m_Views[isFuture ? 1 : 0]; }
    // The kinds summed per planet type, upgrade path or weapon class, read through their own calls.
    static constexpr bool IsPerTargetKind(ResearchFloatModifierType::Enum type)
    {
        return type == ResearchFloatModifierType::PlanetPopulationCapAdjustment ||
               type == ResearchFloatModifierType::PlanetUpgradeBuildRateAdjustment ||
               type == ResearchFloatModifierType::PlanetUpgradeCostAdjustment ||
               (type >= ResearchFloatModifierType::WeaponDamageAdjustment &&
                type <= ResearchFloatModifierType::WeaponRateOfFireAdjustment);
    }

    IPlayer& m_Owner;
    EntityList m_ResearchSubjects;
    FixedArray<EntityList, ResearchField::Count> m_Queues;
    FixedArray<FieldInfo, ResearchField::Count> m_FieldInfos;
    FixedArray<ResearchModifierValues, 2> m_Views;
    float m_TimeOfNextRebellion = 0.0f;
    bool m_HasAvailableResearch = false;
    FixedArray<float, FLEET_LEVEL_COUNT> m_CapitalShipSlotsAtLevel{};
    FixedArray<float, FLEET_LEVEL_COUNT> m_FleetSupplyAtLevel{};
    FixedArray<float, FLEET_LEVEL_COUNT> m_IncomeLostAtLevel{};
};

} // namespace Yarv
