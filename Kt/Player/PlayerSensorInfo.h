#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class IPlayer;

// What one player has learnt about another through its sensors.
class PlayerSensorInfo : public Archivable
{
public:
    virtual ~PlayerSensorInfo() = default;

    int GetOwnedPlanetCount() const { return m_OwnedPlanetCount; }
    bool IsDiscovered() const { return m_IsDiscovered; }
    void ClearOwnedPlanetCount() { m_OwnedPlanetCount = 0; }
    void AddOwnedPlanet() { ++m_OwnedPlanetCount; }
    void SetDiscovered() { m_IsDiscovered = true; }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    // Planets whose last detected owner, in the holder's view, is this player.
    int32_t m_OwnedPlanetCount = 0;
    // The holder has met this player: seen a well it owns or one of its ships. Never forgotten.
    bool m_IsDiscovered = false;
};

// What one player knows of every player: whom it has met, how many planets it believes each owns,
// and the star at whose planets its own ships gather most. Computer players plan with it.
class AllPlayerSensorInfo : public Archivable
{
public:
    static constexpr int MAX_NORMAL_PLAYER_COUNT = 10;
    using PlayerIndices = FixedVector<int, MAX_NORMAL_PLAYER_COUNT>;

    AllPlayerSensorInfo() = default;
    AllPlayerSensorInfo(const AllPlayerSensorInfo&) = delete;
    AllPlayerSensorInfo& operator=(const AllPlayerSensorInfo&) = delete;
    virtual ~AllPlayerSensorInfo();

    void SetOwner(IPlayer* pOwner) { m_pOwner = pOwner; }
    // One entry per player of the galaxy's list, once.
    void Initialize(int playerCount);
    // Recounts the planets from the owner's last detected owners, the owner's ships at each star's
    // planets, and the star where they gather most.
    void Update();
    // Ignored for -1.
    void MarkPlayerDiscovered(int playerIndex);
    const PlayerSensorInfo& GetPlayerSensorInfo(int playerIndex) const;
    int GetPlayerCount() const { return m_Info.Size(); }
    // The other players met, seated and not yet beaten, in index order.
    PlayerIndices GetDiscoveredPlayerIndices() const;
    Entity* GetStarWithMostShips() const { return m_pStarWithMostShips; }

    // A player count beyond any galaxy's fails the archive.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    CheckSum GetCheckSum() const;

private:
    void InitializeFromGalaxy();

    IPlayer* m_pOwner = nullptr;
    DynamicVector<PlayerSensorInfo*, 1> m_Info;
    Entity* m_pStarWithMostShips = nullptr;
};

} // namespace Yarv
