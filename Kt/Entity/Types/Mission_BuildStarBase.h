#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionBuildStarBase.h"

namespace Yarv
{

class Mission_BuildStarBaseDef : public MissionEntityDef
{
};

// The computer player's mission to put a star base into one of its gravity wells with one
// star-base constructor, at a free spot.
class Mission_BuildStarBase : public Entity,
                              public IArchive,
                              public ICheckSum,
                              public IMission,
                              public IMissionBuildStarBase
{
public:
    explicit Mission_BuildStarBase(const Mission_BuildStarBaseDef& def);
    ~Mission_BuildStarBase() override;

    // The target test, which the creator asks of its candidates too.
    static bool IsValidTarget(int playerIndex, const Entity* pWell);

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }
    const IMissionBuildStarBase* GetIMissionBuildStarBasePtr() const override { return this; }
    IMissionBuildStarBase* GetIMissionBuildStarBasePtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IMissionBuildStarBase
    bool IsRouteDangerous(const Entity* pShip, bool avoidEnemyPlanets) const override;
    bool HasSafeRoute(const Entity* pShip) const override;

protected:
    // IMission
    void UpdateMission(float dt) override;
    void OnMissionStart() override;
    void OnMissionFinish() override;

private:
    // The star-base ability at a free spot of the target, or at the ship's own spot in hostile space.
    void OrderBuild(Entity* pShip);
};

} // namespace Yarv
