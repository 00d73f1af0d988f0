#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Player/PlayerConst.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class Entity;
class IPlayer;

// How a computer player answers an ally's request to attack or defend a planet: it helps players it
// likes enough, against players it likes less, where it can reach, with at most one mission at a
// time; a human requester hears its answer. Held by the player's diplomacy AI.
class AllyRequestManager : public Archivable
{
public:
    // The request kinds the ping command carries.
    static constexpr int REQUEST_ATTACK = 0;
    static constexpr int REQUEST_DEFEND = 1;
    static constexpr int REQUEST_WITHDRAW = 2;

    AllyRequestManager() = default;
    AllyRequestManager(const AllyRequestManager&) = delete;
    AllyRequestManager& operator=(const AllyRequestManager&) = delete;
    virtual ~AllyRequestManager();

    void SetOwner(IPlayer* pOwner) { m_pOwner = pOwner; }

    void HandleAllyRequest(int requesterPlayerIndex, int requestType, Entity* pTarget);
    // Also says the answer to a human requester.
    bool ShouldAcceptAllyRequest(int requesterPlayerIndex, int requestType, const Entity* pTarget) const;

    static float GetMinimumRelationship(int requestType);
    // The attack mission type of the request; -1 for a withdrawal.
    static int GetAttackMissionType(int requestType);

    Entity* GetMission() const { return m_pMission; }
    // The mission list lets a mission go: the manager forgets it.
    void OnMissionRemoved(const Entity* pMission);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

private:
    void Taunt(TauntType::Enum tauntType, int listenerPlayerIndex) const;

    IPlayer* m_pOwner = nullptr;
    Entity* m_pMission = nullptr;
};

} // namespace Yarv
