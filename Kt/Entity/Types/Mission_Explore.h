#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Support/FrigateRoleType.h"

namespace Yarv
{

class Mission_ExploreDef : public MissionEntityDef
{
};

// The computer player's mission to keep one frigate exploring: it recruits a scout (or else a light
// frigate, at a low priority) and keeps an explore order on it; the explore routine picks the wells.
class Mission_Explore : public Entity, public IArchive, public ICheckSum, public IMission
{
public:
    explicit Mission_Explore(const Mission_ExploreDef& def);
    ~Mission_Explore() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }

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

private:
    // The first frigate of the role the player owns that can move and that the mission may take.
    Entity* FindFrigate(FrigateRoleType::Enum role) const;
    void Recruit();
};

} // namespace Yarv
