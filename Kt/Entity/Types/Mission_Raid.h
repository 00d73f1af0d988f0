#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionRaid.h"

namespace Yarv
{

class Mission_RaidDef : public MissionEntityDef
{
};

// The pirate raiders' mission against one player's planet.
class Mission_Raid : public Entity, public IArchive, public ICheckSum, public IMission, public IMissionRaid
{
public:
    explicit Mission_Raid(const Mission_RaidDef& def);
    ~Mission_Raid() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }
    const IMissionRaid* GetIMissionRaidPtr() const override { return this; }
    IMissionRaid* GetIMissionRaidPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

protected:
    // IMission
    void UpdateMission(float dt) override;
    void OnMissionStart() override;
    void OnMissionFinish() override;
};

} // namespace Yarv
