#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Research/ResearchField.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <cstdint>

namespace Yarv
{

class IPlayer;

// What one research item is: where it stands in the tree, what it needs, costs and takes, and what
// each level gives.
class IResearchSubjectDefinition : public Archivable
{
public:
    static constexpr int STRING_SIZE = 256;

    class ResearchWindowLocation : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        int32_t block = -1;
        Point pos{0, 0};
    };

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    wchar_t nameStringID[STRING_SIZE] = {};
    wchar_t descriptionStringID[STRING_SIZE] = {};
    ResearchWindowLocation researchWindowLocation;
    ResearchField::Enum researchField = ResearchField::Invalid;
    ResearchPrerequisites prerequisites;
    int32_t minimumArtifactLevel = -1;
    float baseUpgradeTime = -1.0f;
    float perLevelUpgradeTime = -1.0f;
    Price baseCost;
    Price perLevelCostIncrease;
    int32_t tier = -1;
    bool onlyWorksIfTierLabsExist = false;
    int32_t maxNumResearchLevels = 1;
    float priority = 0.0f;
    DynamicVector<ResearchBoolModifierTable, 1> boolModifierTables;
    DynamicVector<ResearchFloatModifierTable, 1> floatModifierTables;
    wchar_t artifactPicture[STRING_SIZE] = {};
    // The reference entity this subject unlocks: the first ship, module or squad in manifest order
    // whose first prerequisite it is, else an ability levelled by it. Linked by the entity system
    // once every definition is loaded; never read from the file.
    const Entity* unlockedEntity = nullptr;
};

// The research state of one research subject entity: the levels done and queued, the progress of
// the level in work, and for artifacts how many of them the player holds.
class IResearchSubject : public EntityInterface
{
public:
    enum class UpgradeStatus : int32_t
    {
        CAN_BE_UPGRADED = 0,
        ALREADY_MAX_LEVEL = 1,
        MAX_LEVEL_QUEUED = 2,
        NEED_MORE_LAB_MODULES = 3,
        PREREQUISITES_NOT_MET = 4,
        CANNOT_AFFORD = 5,
        ARTIFACT_NOT_OWNED = 6,
    };

    IResearchSubject(Entity* pOwner, const IResearchSubjectDefinition& definition)
        : EntityInterface(pOwner), m_pDefinition(&definition)
    {
    }

    const IResearchSubjectDefinition& GetDefinition() const { return *m_pDefinition; }
    // The subject's name as this machine shows it.
    const wchar_t* GetShownName() const;
    ResearchField::Enum GetResearchField() const { return m_pDefinition->researchField; }

    // Levels. The working level is the one whose modifiers take effect.
    int GetCurrentLevel(bool isDisabledIgnored) const;
    int GetWorkingLevel() const { return GetCurrentLevel(true); }
    bool IsDisabledByMissingLabs() const;
    bool IsTierAvailable(bool isFuture) const;
    int GetQueuedLevels(UISimulationContext context) const { return m_QueuedLevels.Get(m_QueuedLevelCount, context); }
    UISimulationValue<int>& GetPendingQueuedLevels() { return m_QueuedLevels; }
    bool IsUpgrading(UISimulationContext context) const { return GetQueuedLevels(context) > 0; }
    bool IsMaxLevelReached(bool isDisabledIgnored) const;
    bool IsAtMaxLevel() const { return GetWorkingLevel() == m_pDefinition->maxNumResearchLevels; }
    bool IsMaxLevelQueued(UISimulationContext context) const;

    // Artifacts.
    bool IsArtifactOwned() const;
    bool HasArtifactEverBeenOwned() const;
    bool IsArtifactUnowned() const;
    bool IsUndiscoveredArtifact() const;
    void OnArtifactOwnershipChanged(bool isGained);
    void OnPactBonusChanged(bool isGained);
    void SetToMaxLevel(bool isGained);

    // Price and time.
    Price GetLevelPrice(int level) const;
    Price GetNextLevelPrice(UISimulationContext context) const;
    Price GetLastQueuedLevelPrice(UISimulationContext context) const;
    float GetLevelUpgradeTime(int level) const;
    float GetUpgradeProgress() const;

    // Buying, cancelling and researching levels.
    UpgradeStatus GetUpgradeStatus(bool isMessageShown, bool isCompleting, UISimulationContext context) const;
    // False, and nothing paid or queued, when a level may not be bought now.
    bool BuyUpgrade(bool isQueued);
    // The next level paid for and finished at once, without the tests of a player's purchase (the
    // pirates buy their research so); false at the maximum level or when the price is refused.
    bool BuyLevelAtOnce();
    // False when no level is queued.
    bool CancelUpgrade();
    // Returns whether the level in work completed.
    bool UpdateResearch(float seconds);
    void CompleteLevel();

    // Modifier queries for screens and planners.
    bool HasFloatModifier(ResearchFloatModifierType::Enum type) const;
    bool HasBoolModifier(ResearchBoolModifierType::Enum type) const;
    float GetFloatModifierBaseValue(ResearchFloatModifierType::Enum type) const;
    float GetFloatModifierMaxValue(const ResearchFloatModifierTable& table) const;

    // Research tree support (not saved).
    void MarkRequiredAsPrerequisiteForUI();
    bool IsRequiredAsPrerequisiteForUI() const { return m_RequiredAsPrerequisiteTime >= 0.0f; }
    float GetTimeSinceRequiredAsPrerequisite() const;

    void ReadResearchSubject(Archive& archive);
    void WriteResearchSubject(Archive& archive) const;
    uint32_t GetResearchSubjectCheckSum() const;

protected:
    ~IResearchSubject() = default;

private:
    IPlayer* GetPlayer() const;
    void ChangeQueuedLevels(bool isAdded);

    const IResearchSubjectDefinition* m_pDefinition;
    int32_t m_CurrentLevel = 0;
    int32_t m_QueuedLevelCount = 0;
    UISimulationValue<int> m_QueuedLevels;
    float m_PrevUpgradePerc = 0.0f;
    float m_NextUpgradePerc = 0.0f;
    float m_PrevUpgradePercTime = 0.0f;
    float m_NextUpgradePercTime = 0.0f;
    int32_t m_ArtifactOwnershipCount = 0;
    int32_t m_HighestArtifactOwnershipCount = 0;
    float m_RequiredAsPrerequisiteTime = -1.0f;
};

} // namespace Yarv
