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

// Where a raid stands; the debug line prints the names.
namespace RaidState
{
enum Enum
{
    Invalid = -1,
    MoveToTarget,
    Attack,
    ReturnToBase,
    Count
};
const wchar_t* ToString(int value);
} // namespace RaidState

// The pirate raiders' mission against one player's planet. The raid flies there (switching on the
// way to a planet of the victim rich in shipyards), fights and bombs, hunts the victim's cargo ships
// with its raiders, and flies home when nothing is left to fight.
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

    RaidState::Enum GetState() const { return m_State; }
    // Still worth fighting at the target: the owner sees an enemy to attack there, or the target is
    // still the victim's and a raider can bomb it.
    bool IsWorthFighting() const;

protected:
    // IMission
    void UpdateMission(float dt) override;
    void OnMissionStart() override;
    void OnMissionFinish() override;

private:
    RaidState::Enum m_State = RaidState::Invalid;
};

} // namespace Yarv
