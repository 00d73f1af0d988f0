#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/StarBaseUpgradeBoolPropertyType.h"
#include "Kt/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class IPlayer;

namespace StarBaseUpgradeCanQueueNextStageStatus
{
enum Enum : int32_t
{
    CANQUEUE,
    NOTENOUGHCREDITS,
    NOTENOUGHMETAL,
    NOTENOUGHCRYSTAL,
    NOTENOUGHUPGRADEPOINTS,
    LASTSTAGEUPGRADED,
    LASTSTAGEQUEUED,
    RESEARCHNEEDED,
    Count
};
// Null for a value outside the range.
const wchar_t* GetStringID(Enum value);
} // namespace StarBaseUpgradeCanQueueNextStageStatus

// One stage of an upgrade ladder: what it costs, how long it takes, what it needs of research and
// the star base values it gives once complete.
class StarBaseUpgradeStageDef : public Archivable
{
public:
    static constexpr int STRING_SIZE = 256;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    Price price;
    float upgradeTime = 0.0f;
    std::wstring nameStringID;
    std::wstring descStringID;
    ResearchPrerequisites researchPrerequisites;
    std::wstring hudIcon;
    std::wstring smallHudIcon;
    std::wstring infoCardIcon;
    FixedArray<float, StarBaseUpgradePropertyType::Count> properties{};
    FixedArray<bool, StarBaseUpgradeBoolPropertyType::Count> boolProperties{};
};

class IStarBaseUpgradeDef : public Archivable
{
public:
    static constexpr int MAX_STAGES = 10;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedVector<StarBaseUpgradeStageDef, MAX_STAGES> stages;
};

// One upgrade ladder of a star base: the stage reached, the stages bought and waiting, and the
// progress of the one in work. Only the star base chooses which of its upgrades builds.
class IStarBaseUpgrade : public EntityInterface
{
public:
    using Status = StarBaseUpgradeCanQueueNextStageStatus::Enum;

    IStarBaseUpgrade(Entity* pOwner, const IStarBaseUpgradeDef& def);

    const IStarBaseUpgradeDef& GetDefinition() const { return m_Def; }
    Entity* GetStarBase() const { return m_pStarBase; }
    void SetStarBase(Entity* pStarBase) { m_pStarBase = pStarBase; }

    int GetCurrentStage() const { return m_CurrentStage; }
    int GetQueuedStageCount(UISimulationContext context) const;
    UISimulationValue<int>& GetPendingQueuedStageCount() { return m_PendingQueuedStageCount; }
    int GetLastStageIndex() const;
    int GetNextStageIndex(UISimulationContext context) const;
    // Null only for a definition without stages; a stage beyond the ladder gives its last.
    const StarBaseUpgradeStageDef* GetStageDef(int stage) const;
    const StarBaseUpgradeStageDef* GetNextStageDef(UISimulationContext context) const
    {
        return GetStageDef(GetNextStageIndex(context));
    }
    const StarBaseUpgradeStageDef* GetCurrentStageDef() const { return GetStageDef(m_CurrentStage); }
    const StarBaseUpgradeStageDef* GetProjectedStageDef() const
    {
        return GetStageDef(m_CurrentStage + m_QueuedStageCount);
    }

    Price GetStagePrice(int stage) const;
    Price GetNextStagePrice(UISimulationContext context) const { return GetStagePrice(GetNextStageIndex(context)); }
    Price GetLastQueuedStagePrice(UISimulationContext context) const
    {
        return GetStagePrice(m_CurrentStage + GetQueuedStageCount(context));
    }
    float GetStageUpgradeTime(int stage) const;
    float GetNextStageUpgradeTime() const { return GetStageUpgradeTime(GetNextStageIndex(UISimulationContext::UI)); }

    float GetPropertyValue(StarBaseUpgradePropertyType::Enum type, bool isProjected) const;
    bool GetBoolProperty(StarBaseUpgradeBoolPropertyType::Enum type) const;
    float GetProgress(UISimulationContext context) const;
    float GetFirstQueuedTime() const;
    // What the stages bought so far are worth: the one in work only for what is left of it.
    Price GetValue() const;

    bool IsLastStageUpgraded(bool isMessageShown) const;
    bool IsLastStageQueued(bool isMessageShown, UISimulationContext context) const;
    bool HasUpgradePoints(bool isMessageShown, UISimulationContext context) const;
    bool CanAffordNextStage(bool isMessageShown, UISimulationContext context) const;
    Status GetCanQueueNextStageStatus(bool isMessageShown, bool isStageInProgress, UISimulationContext context) const;
    bool CanQueueNextStage(bool isMessageShown, bool isStageInProgress, UISimulationContext context) const
    {
        return GetCanQueueNextStageStatus(isMessageShown, isStageInProgress, context) ==
               StarBaseUpgradeCanQueueNextStageStatus::CANQUEUE;
    }
    bool CanCancelQueue(UISimulationContext context) const { return GetQueuedStageCount(context) > 0; }

    // Both refuse (after the assertion) when not allowed; true when something changed.
    bool QueueNextStage();
    bool CancelQueue(int playerIndex);
    void Update(float elapsed);
    void CompleteStage();
    void ResetProgress();

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    uint32_t GetCheckSum() const;

protected:
    ~IStarBaseUpgrade() = default;

private:
    IPlayer* GetOwnerPlayer() const;

    const IStarBaseUpgradeDef& m_Def;
    Entity* m_pStarBase = nullptr;
    int32_t m_CurrentStage = 0;
    int32_t m_QueuedStageCount = 0;
    UISimulationValue<int> m_PendingQueuedStageCount;
    float m_PrevQueuedPerc = 0.0f;
    float m_NextQueuedPerc = 0.0f;
    float m_PrevQueuedTime = 0.0f;
    float m_NextQueuedTime = 0.0f;
    FixedArray<float, IStarBaseUpgradeDef::MAX_STAGES> m_QueuedTime{};
};

} // namespace Yarv
