#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Player/PlayerEconomyTypes.h"

namespace Yarv
{

// How long a mine waits before it hunts, how near a target must be to be taken and how far it may
// go before it is dropped, and what scuttling the mine returns.
class ISpaceMineDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float spawnActivationDelay = 0.0f;
    // Edge-to-edge distances.
    float targetStartFollowRange = 0.0f;
    float targetMaxFollowRange = 0.0f;
    FixedString<256> nameStringID;
    Price scuttleValue;
    float baseScuttleTime = -1.0f;
};

// A mine laid in a gravity well. It waits out its activation delay, then hunts: the first child of
// its well that its first ability may be used on and that lies within its start-follow range is
// its target, which it keeps until the target gets beyond its maximum follow range. What it does
// on reaching the target is its ability's business.
class ISpaceMine : public EntityInterface
{
public:
    ISpaceMine(Entity* pOwner, const ISpaceMineDef* pDefinition) : EntityInterface(pOwner), m_pDefinition(pDefinition)
    {
    }

    // A mine, or a planet module whose role is a mine.
    static bool IsSpaceMine(const Entity* pEntity);

    const ISpaceMineDef* GetSpaceMineDefinition() const { return m_pDefinition; }

    // Right after the mine is created: its delay starts, it goes to the player, its hull and
    // shields stand full and its abilities are learnt.
    void OnCreated(int playerIndex);
    // The delay runs down by the elapsed seconds while it lasts (it may end below 0).
    void UpdateActivation(float elapsed);
    bool IsActivated() const { return m_RemainingActivationDelay <= 0.0f; }
    float GetRemainingActivationDelay() const { return m_RemainingActivationDelay; }

    // The first valid target within the start-follow range among the well's children; none away from
    // a well, without a player or a first ability, or while its abilities are disabled.
    Entity* FindTarget() const;
    bool IsValidTarget(const Entity* pTarget) const;
    bool IsWithinStartFollowRange(const Entity* pTarget) const;
    bool IsBeyondMaxFollowRange(const Entity* pTarget) const;

    // "remainingActivationDelay".
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const { return CheckSum::FromFloat(m_RemainingActivationDelay); }

protected:
    virtual ~ISpaceMine() = default;

private:
    const ISpaceMineDef* m_pDefinition;
    float m_RemainingActivationDelay = 0.0f;
};

} // namespace Yarv
