#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class CheckSum;

// The raid part of a mission: the planet the raiders return to, the player raided, and whether the
// raid answers a pirate quest.
class IMissionRaid : public EntityInterface
{
public:
    explicit IMissionRaid(Entity* pOwner) : EntityInterface(pOwner) {}

    Entity* GetReturnPlanet() const { return m_pReturnPlanet; }
    void SetReturnPlanet(Entity* pPlanet) { m_pReturnPlanet = pPlanet; }
    int GetTargetPlayerIndex() const { return m_TargetPlayerIndex; }
    void SetTargetPlayerIndex(int playerIndex) { m_TargetPlayerIndex = playerIndex; }
    bool IsPirateQuest() const { return m_IsPirateQuest; }
    void SetIsPirateQuest(bool isPirateQuest) { m_IsPirateQuest = isPirateQuest; }
    // The return planet is forgotten when it goes.
    void OnRaidEntityRemoved(const Entity& entity);

    // "returnPlanet", "targetPlayerIndex", "isPirateQuest".
    void LoadRaid(Archive& archive);
    void SaveRaid(Archive& archive) const;
    CheckSum GetRaidCheckSum() const;

protected:
    ~IMissionRaid() = default;

private:
    Entity* m_pReturnPlanet = nullptr;
    int32_t m_TargetPlayerIndex = -1;
    bool m_IsPirateQuest = false;
};

} // namespace Yarv
