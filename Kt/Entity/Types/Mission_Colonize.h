#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionColonize.h"

namespace Yarv
{

class Mission_ColonizeDef : public MissionEntityDef
{
};

// The computer player's mission to settle one planet with one colony ship, along a safe route,
// asking for the gravity wells on the way to be cleared.
class Mission_Colonize : public Entity, public IArchive, public ICheckSum, public IMission, public IMissionColonize
{
public:
    explicit Mission_Colonize(const Mission_ColonizeDef& def);
    ~Mission_Colonize() override;

    // The target test, which the creator asks of its candidates too.
    static bool IsValidTarget(int playerIndex, const Entity* pPlanet);

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }
    const IMissionColonize* GetIMissionColonizePtr() const override { return this; }
    IMissionColonize* GetIMissionColonizePtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IMissionColonize
    bool IsRouteDangerous(const Entity* pShip, bool avoidEnemyPlanets) const override;
    bool HasSafeRoute(const Entity* pShip) const override;

protected:
    // IMission
    void UpdateMission(float dt) override;
    void OnMissionStart() override;
    void OnMissionFinish() override;

private:
    // The colonize ability on the target, unless the ship carries it out already.
    void OrderColonize(Entity* pShip);
};

} // namespace Yarv
