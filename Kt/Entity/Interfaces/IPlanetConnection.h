#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/PlanetConnectionType.h"

#include <cstdint>

namespace Yarv
{

class Archive;

// A connection between two gravity wells: a phase lane, along which ships travel and culture
// spreads, or a wormhole, which carries no culture. A phase lane has two culture fronts, one
// flowing from each end; each front holds what every player pushes into it from that end and the
// points of at most one leading player. The two leaders of a lane share at most MAX_CULTURE_POINTS.
class IPlanetConnection : public EntityInterface
{
public:
    static constexpr float MAX_CULTURE_POINTS = 100.0f;
    static constexpr int PLAYER_COUNT = 10;

    // One player on one front.
    class PlayerCultureInfo : public Archivable
    {
    public:
        PlayerCultureInfo() = default;
        PlayerCultureInfo(const PlayerCultureInfo&) = default;
        PlayerCultureInfo& operator=(const PlayerCultureInfo&) = default;
        virtual ~PlayerCultureInfo() = default;

        float GetCulturePerc() const { return culturePoints / MAX_CULTURE_POINTS; }
        float GetPrevCulturePerc() const { return prevCulturePoints / MAX_CULTURE_POINTS; }

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        CheckSum GetCheckSum() const;

        int32_t playerIndex = -1;
        float cultureRate = 0.0f;
        float culturePoints = 0.0f;
        float prevCulturePoints = 0.0f;
    };

    // One front: entry i is player i's.
    class PlayerCultureInfoWithLeader : public Archivable
    {
    public:
        PlayerCultureInfoWithLeader();
        virtual ~PlayerCultureInfoWithLeader() = default;

        // A copy of the leader's entry; playerIndex -1 and zeros without a leader.
        PlayerCultureInfo GetLeaderInfo() const;
        // Moves the front on by dt seconds; scale turns rates into points for the lane's length.
        void Advance(float dt, float scale, float decayRate);

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        CheckSum GetCheckSum() const;

        FixedArray<PlayerCultureInfo, PLAYER_COUNT> playerCultureInfo;
        int32_t leaderIndex = -1;
    };

    explicit IPlanetConnection(Entity* pOwner) : EntityInterface(pOwner) {}

    // The length is the distance between the ends' centres.
    void SetUp(PlanetConnectionType::Enum type, Entity* pEndPointA, Entity* pEndPointB);
    // For callers that know the ends' distance without positions; SetUp measures it.
    void SetUp(PlanetConnectionType::Enum type, Entity* pEndPointA, Entity* pEndPointB, float length);

    PlanetConnectionType::Enum GetType() const { return m_Type; }
    Entity* GetEndPointA() const { return m_pEndPointA; }
    Entity* GetEndPointB() const { return m_pEndPointB; }
    float GetLength() const { return m_Length; }
    // The end opposite the given well; null for a well that is neither end.
    Entity* GetOtherEndPoint(const Entity* pWell) const;

    void ResetCultureRates();
    // Adds to the player's rate on the front flowing from that end.
    void AddCultureRate(const Entity* pFromEndPoint, int playerIndex, float rate);
    // One culture step of the lane; nothing for a wormhole.
    void UpdateCulture(float dt);

    PlayerCultureInfo GetLeaderInfoFromA() const { return m_FromA.GetLeaderInfo(); }
    PlayerCultureInfo GetLeaderInfoFromB() const { return m_FromB.GetLeaderInfo(); }
    // Null for an index outside the ten normal players.
    const PlayerCultureInfo* GetPlayerCultureInfoFromA(int playerIndex) const;
    const PlayerCultureInfo* GetPlayerCultureInfoFromB(int playerIndex) const;

    // The player's share of the lane: the leaders' points in hundredths, counted for the player when
    // it is at peace with the leader and against it otherwise.
    float GetCultureValueFor(int playerIndex) const;
    // The player that holds the whole lane; -1 for none.
    int GetDominantPlayer() const;

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    virtual ~IPlanetConnection() = default;

private:
    void BalanceLeaders();

    Entity* m_pEndPointA = nullptr;
    Entity* m_pEndPointB = nullptr;
    float m_Length = 0.0f;
    PlayerCultureInfoWithLeader m_FromA;
    PlayerCultureInfoWithLeader m_FromB;
    PlanetConnectionType::Enum m_Type = PlanetConnectionType::Invalid;
};

} // namespace Yarv
