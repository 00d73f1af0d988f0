#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/Timer.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/CapitalShipRoleType.h"
#include "Kt/Entity/Support/DamageInfo.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class File;

// What a capital ship type is: its price, supply and build time, how it is shown, its hull,
// shields, armour and antimatter by experience level, and the research it needs.
class ICapitalShipDefinition : public Archivable
{
public:
    static constexpr int TEXT_SIZE = 256;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<TEXT_SIZE> mainViewIcon;
    Price basePrice;
    // The fleet supply the ship takes.
    float slotCount = 0.0f;
    float buildTime = -1.0f;
    ExperienceLevelFloatTable maxHullPoints;
    ExperienceLevelFloatTable maxShieldPoints;
    ExperienceLevelFloatTable hullPointRestoreRate;
    ExperienceLevelFloatTable shieldPointRestoreRate;
    ExperienceLevelFloatTable armorPointsFromExperience;
    ExperienceLevelFloatTable maxMitigation;
    ExperienceLevelFloatTable maxAntiMatter;
    ExperienceLevelFloatTable antiMatterRestoreRate;
    ExperienceLevelFloatTable cultureProtectRate;
    FixedString<TEXT_SIZE> nameStringID;
    FixedString<TEXT_SIZE> descriptionStringID;
    FixedString<TEXT_SIZE> picture;
    ResearchPrerequisites prerequisites;
    CapitalShipRoleType::Enum roleType = CapitalShipRoleType::Invalid;
    PlayerEntityCountType::Enum statCountType = PlayerEntityCountType::Invalid;
};

// Why an ability of a capital ship cannot be raised now.
namespace CanIncreaseAbilityLevelStatus
{

enum Enum
{
    CAN_INCREASE,
    NO_UNSPENT_POINTS,
    REQUIRES_HIGHER_LEVEL,
    ALREADY_MAX_LEVEL,
};

} // namespace CanIncreaseAbilityLevelStatus

// The capital ship part of an entity: a hero ship that gains experience, rises through ten levels,
// earns an ability point per level and can have levels bought for credits, each finishing after a
// fixed training time.
class ICapitalShip : public EntityInterface
{
public:
    static constexpr int MAX_NUM_EXPERIENCE_LEVELS = 10;

    ICapitalShip(Entity* pOwner, const ICapitalShipDefinition& definition)
        : EntityInterface(pOwner), m_pDefinition(&definition)
    {
    }
    virtual ~ICapitalShip() = default;

    const ICapitalShipDefinition& GetDefinition() const { return *m_pDefinition; }

    int GetExperienceLevel() const { return m_ExperienceLevel; }
    int GetDisplayedExperienceLevel() const { return m_ExperienceLevel + 1; }
    float GetExperiencePoints() const { return m_ExperiencePoints; }
    // The cumulative experience at which the current level is left.
    float GetExperienceNeededForNextLevel() const;
    // Only below the highest level; crossing several thresholds raises several levels at once.
    void AddExperience(float amount);
    // Raises the ship to a higher level, its experience set to where that level begins.
    void SetExperienceLevel(int level, bool isPurchased);

    int GetUnspentAbilityPoints(UISimulationContext context) const
    {
        return m_PendingUnspentAbilityPoints.Get(m_UnspentAbilityPoints, context);
    }
    UISimulationValue<int>& GetPendingUnspentAbilityPoints() { return m_PendingUnspentAbilityPoints; }
    CanIncreaseAbilityLevelStatus::Enum GetCanIncreaseAbilityLevelStatus(int abilityIndex, bool isMessageShown,
                                                                         UISimulationContext context) const;
    void IncreaseAbilityLevel(int abilityIndex);
    // One point spent without the player: on the first ultimate ability that can rise, else on the
    // highest-levelled one (the lower slot on a tie). turnsOnAutoCast: a player's own ship that levels
    // itself also starts casting an ability it has just learned.
    void SpendAbilityPointAutomatically(bool turnsOnAutoCast);

    int GetQueuedPurchasedLevels(UISimulationContext context) const
    {
        return m_PendingQueuedPurchasedLevels.Get(m_QueuedPurchasedLevels, context);
    }
    UISimulationValue<int>& GetPendingQueuedPurchasedLevels() { return m_PendingQueuedPurchasedLevels; }
    bool GetIsPurchasingNextLevel(UISimulationContext context) const { return GetQueuedPurchasedLevels(context) > 0; }
    bool CanPurchaseNextLevel(bool isMessageShown, UISimulationContext context) const;
    // Buys the next level (paid at once) or cancels the last bought one (refunded less the training
    // already done when it is the only one).
    void ChangeQueuedPurchasedLevel(bool isIncrease);
    float GetLevelPurchasePrice(int level) const;
    float GetNextPurchasePrice(UISimulationContext context) const;
    float GetLastQueuedPurchasePrice(UISimulationContext context) const;
    // The share of the training time of the first bought level that has passed, 0 to 1.
    float GetPurchaseProgress() const;

    bool IsAutoSpendAbilityPointsEnabled() const { return m_IsAutoSpendAbilityPointsEnabled; }
    void ToggleAutoSpendAbilityPoints() { m_IsAutoSpendAbilityPointsEnabled = !m_IsAutoSpendAbilityPointsEnabled; }
    bool IsKing() const { return m_IsKing; }
    void SetIsKing(bool isKing) { m_IsKing = isKing; }

    // True when no other capital ship of the list stands at the same level or higher.
    bool IsHighestLevelInList(const Entity* const* ships, int count) const;

    // A ship that leaves its factory: owned, at level 0 or more, with the point its first level gives.
    void InitializeBuiltShip(int ownerPlayerIndex);
    // The galaxy's capital ship step: finishes a bought level whose training time has passed.
    void PeriodicUpdate();

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;
    void PrintCheckSum(File& file) const;

private:
    // currentLevelPrice: the price of the current level before the experience that raised it.
    void LevelUp(int level, bool isPurchased, float currentLevelPrice);
    void CompleteQueuedPurchase(float currentLevelPrice);

    const ICapitalShipDefinition* m_pDefinition;
    float m_ExperiencePoints = 0.0f;
    int32_t m_ExperienceLevel = 0;
    int32_t m_UnspentAbilityPoints = 0;
    UISimulationValue<int> m_PendingUnspentAbilityPoints;
    int32_t m_QueuedPurchasedLevels = 0;
    UISimulationValue<int> m_PendingQueuedPurchasedLevels;
    Timer<1> m_PurchaseNextLevelTimer;
    bool m_IsAutoSpendAbilityPointsEnabled = false;
    bool m_IsKing = false;
};

} // namespace Yarv
