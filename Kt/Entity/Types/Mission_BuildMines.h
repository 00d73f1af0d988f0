#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionBuildMines.h"

namespace Yarv
{

class Mission_BuildMinesDef : public MissionEntityDef
{
};

// The computer player's mission to keep one mine layer at one of its gravity wells, where the
// frigate's own abilities lay the mines.
class Mission_BuildMines : public Entity, public IArchive, public ICheckSum, public IMission, public IMissionBuildMines
{
public:
    explicit Mission_BuildMines(const Mission_BuildMinesDef& def);
    ~Mission_BuildMines() override;

    // The target test, which the creator asks of its candidates too.
    static bool IsValidTarget(int playerIndex, const Entity* pWell);

    // The mines one player may keep at a well: a quarter of the well's limit, a third for a
    // defensive player, in whole mines.
    static int GetMineLimit(int maxSpaceMineCountPerPlayer, bool isDefensive);

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }
    const IMissionBuildMines* GetIMissionBuildMinesPtr() const override { return this; }
    IMissionBuildMines* GetIMissionBuildMinesPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IMissionBuildMines
    bool IsRouteDangerous(const Entity* pShip, bool avoidEnemyPlanets) const override;
    bool HasSafeRoute(const Entity* pShip) const override;

protected:
    // IMission
    void UpdateMission(float dt) override;
    void OnMissionStart() override;
    void OnMissionFinish() override;
};

} // namespace Yarv
