#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"

namespace Yarv
{

class Mission_AttackPlanetDef : public MissionEntityDef
{
};

// The computer player's mission to attack, clear or defend one planet for the attack planner.
class Mission_AttackPlanet : public Entity,
                             public IArchive,
                             public ICheckSum,
                             public IMission,
                             public IMissionAttackPlanet
{
public:
    explicit Mission_AttackPlanet(const Mission_AttackPlanetDef& def);
    ~Mission_AttackPlanet() override;

    // The ship may go in an attack fleet: it may move to attack, and a capital ship can attack, a
    // cargo frigate never, another frigate when it has a fighting role (Carrier always; Light, Lrm,
    // AntiFighter, Heavy, Support and Raider while it can attack; Siege, Scout, AntiModule and
    // AntiMine as the flags allow).
    static bool IsAttackFleetShip(const Entity* pEntity, bool isSiegeCounted, bool isScoutCounted,
                                  bool isAntiModuleCounted, bool isAntiMineCounted);

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }
    const IMissionAttackPlanet* GetIMissionAttackPlanetPtr() const override { return this; }
    IMissionAttackPlanet* GetIMissionAttackPlanetPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IMissionAttackPlanet
    bool WantsBombers() const override;
    bool WantsScout() const override;
    bool WantsAntiModule() const override;
    bool WantsAntiMine() const override;

protected:
    // IMission
    void UpdateMission(float dt) override;
    void OnMissionStart() override;
    void OnMissionFinish() override;
};

} // namespace Yarv
