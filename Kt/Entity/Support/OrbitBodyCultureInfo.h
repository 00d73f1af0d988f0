#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Player/PerNormalPlayerArray.h"

#include <cstdint>

namespace Yarv
{

class Entity;

// What a gravity well emits and suffers of culture: per player the rate it pushes into each of its
// phase lanes, the player that leads it, the build-rate penalty that enemy culture on its lanes
// imposes, each player's culture balance over its lanes and how strongly the things in the well
// repel a player's culture. The rates are kept between recomputations and saved, so a loaded game
// goes on with the same figures until the next change of a source.
class OrbitBodyCultureInfo : public Archivable
{
public:
    // A producer of culture in the well and the rate it produces before modifiers.
    struct CultureSource
    {
        const Entity* pSource = nullptr;
        float baseRate = 0.0f;
    };

    explicit OrbitBodyCultureInfo(Entity* pOrbitBody) : m_pOrbitBody(pOrbitBody) {}
    virtual ~OrbitBodyCultureInfo() = default;
    OrbitBodyCultureInfo(const OrbitBodyCultureInfo&) = delete;
    OrbitBodyCultureInfo& operator=(const OrbitBodyCultureInfo&) = delete;

    // Recomputes the rates and the leader from the well's culture sources; called when a source is
    // added, removed or changed.
    void UpdateCultureRates();
    // The same from the given sources.
    void UpdateCultureRates(const CultureSource* pSources, int sourceCount);
    void UpdateEnemyCulturePenalty();

    // The rate a source yields at this well; 0 for a dead or unowned source.
    float GetSourceCultureRate(const Entity* pSource, float baseRate) const;

    // The leading player and its net rate per connection.
    void GetHighestCultureRate(int& playerIndex, float& rate) const;
    float GetHighestCultureRateForDisplay() const;
    float GetCultureRatePerConnection(int playerIndex) const;
    float GetCachedEnemyCultureBuildRatePenalty() const { return m_CachedEnemyCultureBuildRatePenalty; }
    bool DoesPlayerHaveFullCultureConnection(int playerIndex) const;
    void SetDoesPlayerHaveFullCultureConnection(int playerIndex, bool value);

    // The mean over the well's phase lanes of the player's culture value there, in [-1, 1]; 0 for a
    // well without lanes and for an index outside the normal players.
    float GetPlayerCultureBalance(int playerIndex) const;
    // How much of the amount of the player's culture this well holds back.
    float GetCultureRepelRate(int playerIndex, float amount) const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    Entity* m_pOrbitBody;
    FloatPerNormalPlayerArray m_CultureRatePerConnectionPerPlayer;
    FloatPerNormalPlayerArray m_EnemyCultureBuildRatePenalty;
    float m_CachedEnemyCultureBuildRatePenalty = 0.0f;
    BoolPerNormalPlayerArray m_DoesPlayerHaveFullCultureConnection;
    int32_t m_HighestCultureRatePlayerIndex = 0;
};

} // namespace Yarv
