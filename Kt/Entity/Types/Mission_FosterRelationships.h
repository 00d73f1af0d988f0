/*
 * Declares the mission as one object that is an entity and also implements the save, checksum,
 * mission and IMissionFosterRelationships interfaces. Code that holds just an Entity reaches those
 * through the matching pointer getters. The class adds no data members, so what is saved and
 * summed comes from its bases.
 */
#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionFosterRelationships.h"

namespace Yarv
{

// Adds nothing to its base; being a type of its own, it keeps the constructor below from accepting
// another mission's definition.
class Mission_FosterRelationshipsDef : public MissionEntityDef
{
};

// The computer player's mission to send one envoy to a planet of the player it courts.
class Mission_FosterRelationships : public Entity,
                                    public IArchive,
                                    public ICheckSum,
                                    public IMission,
                                    public IMissionFosterRelationships
{
public:
    explicit Mission_FosterRelationships(const Mission_FosterRelationshipsDef& def);
    ~Mission_FosterRelationships() override;

    // The result points into this same object, so it is valid only while the mission lives, and it
    // passes no ownership.
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }
    const IMissionFosterRelationships* GetIMissionFosterRelationshipsPtr() const override { return this; }
    IMissionFosterRelationships* GetIMissionFosterRelationshipsPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IMissionFosterRelationships
    bool IsRouteDangerous(const Entity* pShip, bool avoidEnemyPlanets) const override;
    bool HasSafeRoute(const Entity* pShip) const override;

protected:
    // IMission
    void UpdateMission(float dt) override;
    void OnMissionStart() override;
    void OnMissionFinish() override;
};

} // namespace Yarv
