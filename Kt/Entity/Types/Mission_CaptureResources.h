#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionCaptureResources.h"

namespace Yarv
{

class Mission_CaptureResourcesDef : public MissionEntityDef
{
};

// The computer player's mission to bring one resource capturer to a planet whose extractors it may
// take, along a safe route, asking for the gravity wells on the way to be cleared.
class Mission_CaptureResources : public Entity,
                                 public IArchive,
                                 public ICheckSum,
                                 public IMission,
                                 public IMissionCaptureResources
{
public:
    explicit Mission_CaptureResources(const Mission_CaptureResourcesDef& def);
    ~Mission_CaptureResources() override;

    // The target test, which the creator asks of its candidates too.
    static bool IsValidTarget(int playerIndex, const Entity* pPlanet);

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }
    const IMissionCaptureResources* GetIMissionCaptureResourcesPtr() const override { return this; }
    IMissionCaptureResources* GetIMissionCaptureResourcesPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IMissionCaptureResources
    bool IsRouteDangerous(const Entity* pShip, bool avoidEnemyPlanets) const override;
    bool HasSafeRoute(const Entity* pShip) const override;

protected:
    // IMission
    void UpdateMission(float dt) override;
    void OnMissionStart() override;
    void OnMissionFinish() override;
};

} // namespace Yarv
