#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Support/WeaponEffects.h"

namespace Yarv
{

class Entity;
class Mesh;

// Whether and how an entity bombs planets from orbit: damage and population killed per bomb (per
// bombing level when the definition has levels, else one number for all three), the time between
// bombs, the range, and the look of the bomb volley.
class IBombPlanetDefinition : public Archivable
{
public:
    static constexpr int LEVEL_COUNT = IFrigateDefinition::LEVEL_COUNT;
    using LevelFloats = IFrigateDefinition::LevelValue;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool canBomb = false;
    bool hasBombingLevels = false;
    LevelFloats baseDamage;
    LevelFloats basePopulationKilled;
    // Seconds between bombs.
    float bombingFreqTime = 0.0f;
    float baseRange = 0.0f;
    // Seconds the bomb effects fly.
    float bombTransitTime = 0.0f;
    int bombEffectCount = 0;
    // Degrees.
    float bombEffectAngleVariance = 0.0f;
    WeaponEffectsDef bombEffectsDef;
};

// The "Bomb" points of one mesh, shared by every bomber with that mesh.
class IBombPlanetMeshDefData
{
public:
    static constexpr int MAX_BOMB_POINTS = 10;

    FixedVector<int, MAX_BOMB_POINTS> bombEffectPointIndices;
    int setupReferenceCount = 0;
};

// The bombing part of an entity: the planet it bombs, the time of its last bomb and its share of
// its mesh's bomb points. The bomb routine sets the target and calls the bombing step while the
// bomber is in position; the planet applies each bomb.
class IBombPlanet : public EntityInterface
{
public:
    IBombPlanet(Entity* pOwner, const IBombPlanetDefinition* pDefinition);

    static bool CanEntityBomb(const Entity* pEntity);
    // Reach, hostility judged for the bomber's player (by the planet's live owner when the flag is
    // set and the player does not see the planet), and, with the range flag, the bombing range.
    static bool IsValidTarget(const Entity* pBomber, const Entity* pPlanet, bool judgeByLiveOwner, bool isRangeTested);
    bool IsValidTarget(const Entity* pPlanet, bool judgeByLiveOwner, bool isRangeTested) const
    {
        return IsValidTarget(GetOwner(), pPlanet, judgeByLiveOwner, isRangeTested);
    }

    const IBombPlanetDefinition* GetBombPlanetDefinition() const { return m_pDefinition; }
    // What the orders ask: whether the entity may bomb the planet now (it can bomb, and the planet is
    // a valid target by the flags above).
    bool CanBombPlanet(const Entity* pPlanet, bool judgeByLiveOwner, bool isRangeTested) const
    {
        return IsValidTarget(pPlanet, judgeByLiveOwner, isRangeTested);
    }
    Entity* GetBombTarget() const { return m_pTarget; }
    void SetBombingTarget(Entity* pPlanet);
    void ClearBombingTarget() { SetBombingTarget(nullptr); }
    float GetLastTimeBombed() const { return m_LastTimeBombed; }

    float GetBombingRange() const;
    float GetBombingDamage() const;
    float GetPopulationKilled() const;
    // 0..1 of the period since the last bomb.
    float GetBombingProgress() const;
    bool IsBombing() const;
    // Drops a bomb when the period has run out.
    void BombingStep();
    // The planet, when it is the target, is forgotten.
    void ForgetPlanet(const Entity* pPlanet);

    void SetUpBombPoints(const Mesh* pMesh);
    void ReleaseBombPoints();
    const IBombPlanetMeshDefData* GetBombPointData() const { return m_pMeshDefData; }

    // Hooks: the bombing level (capital ships 0, frigates their level), and the mesh whose "Bomb"
    // points the bomb effects start from, taken when the first bomb falls.
    virtual int GetBombingLevel() const { return 0; }
    virtual const Mesh* GetBombPointsMesh() const { return nullptr; }

    // "target", "lastTimeBombed".
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    virtual ~IBombPlanet();

private:
    void LaunchBombEffects();

    const IBombPlanetDefinition* m_pDefinition;
    IBombPlanetMeshDefData* m_pMeshDefData = nullptr;
    Entity* m_pTarget = nullptr;
    float m_LastTimeBombed = 0.0f;
};

} // namespace Yarv
