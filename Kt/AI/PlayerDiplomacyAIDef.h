#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"

namespace Yarv
{

class ArchiveFields;

// The constants of the computer players' diplomacy, read with the gameplay constants: when a pact
// is offered, accepted or broken, how relationships move, and how diplomatic points are earned.
class PlayerDiplomacyAIDef : public Archivable
{
public:
    // The kinds of pact between two players, in the order that keys the per-pact values.
    static constexpr int ALLIANCE_TYPE_COUNT = 23;
    // The named bands of a relationship, from "Hateful" to "Devoted".
    static constexpr int RELATIONSHIP_LEVEL_COUNT = 10;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    static const wchar_t* GetAllianceTypeName(int allianceType);
    static const wchar_t* GetRelationshipLevelName(int level);

    FixedArray<float, ALLIANCE_TYPE_COUNT> offerOrAcceptTreatyHappinessThreshold{};
    FixedArray<float, ALLIANCE_TYPE_COUNT> breakTreatyHappinessThreshold{};
    FixedArray<float, ALLIANCE_TYPE_COUNT> relationshipRequirement{};
    float timeBetweenTreatyOffers = 0.0f;
    float timeBetweenQuests = 0.0f;
    float maxRelationship = 0.0f;
    float fleetStrengthMin = 0.0f;
    float missionHappinessModifier = 0.0f;
    float rejectMissionHappinessModifier = 0.0f;
    float militaryActionModifier = 0.0f;
    float negativeMilitaryActionCap = 0.0f;
    float diplomaticActionModifier = 0.0f;
    float adjacentTerritoryModifier = 0.0f;
    float aggressivenessModifierMax = 0.0f;
    float aggressivenessModifierMin = 0.0f;
    float happinessToRelationshipRatio = 0.0f;
    float creditsGivenRelationshipRatio = 0.0f;
    float metalGivenRelationshipRatio = 0.0f;
    float crystalGivenRelationshipRatio = 0.0f;
    float resourceGivenMax = 0.0f;
    float resourceGivenChangeRate = 0.0f;
    float planetaryEnvoyBonusDecayRate = 0.0f;
    float planetaryEnvoyBonusMax = 0.0f;
    float planetaryEnvoyBonusTimeout = 0.0f;
    float questTimeoutRatio = 0.0f;
    float breakCeasefirePenalty = 0.0f;
    float breakPeaceTreatyPenalty = 0.0f;
    float killEnemiesRatio = 0.0f;
    FixedArray<float, RELATIONSHIP_LEVEL_COUNT> flavorTextLevel{};
    float diplomaticVictoryMultiplier = 0.0f;
    float positiveDiplomaticPointsPerPoint = 0.0f;
    float negativeDiplomaticPointsPerPoint = 0.0f;
    float aiBonusMax = 0.0f;
    float aiBonusRate = 0.0f;

private:
    void Fields(ArchiveFields& fields);
};

} // namespace Yarv
