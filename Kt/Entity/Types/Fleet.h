#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IEmpireWindow.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IPipCloudContainer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"

namespace Yarv
{

class PlayerDataDef;

class FleetDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// The fleet entity: its owner, members, leader, icon number and cohesion range. Unlike the other
// parts of a game it is summed too, so that its cohesion range, which decides how far members
// stray, is checked between machines.
class Fleet : public Entity,
              public IArchive,
              public ICheckSum,
              public IEmpireWindow,
              public IFleet,
              public IMainViewIcon,
              public IPipCloudContainer,
              public IPlayerOwned
{
public:
    explicit Fleet(const FleetDef& def);
    ~Fleet() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IEmpireWindow* GetIEmpireWindowPtr() const override { return this; }
    IEmpireWindow* GetIEmpireWindowPtr() override { return this; }
    const IFleet* GetIFleetPtr() const override { return this; }
    IFleet* GetIFleetPtr() override { return this; }
    const IMainViewIcon* GetIMainViewIconPtr() const override { return this; }
    IMainViewIcon* GetIMainViewIconPtr() override { return this; }
    bool IsIconVisibleToCamera(const MainViewIconCamera& camera) const override;
    bool GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const override;
    // The fleet icon brush the race lists at the index, counted round the list; null without any.
    static const wchar_t* GetFleetIconBrushName(const PlayerDataDef& def, int iconIndex);
    const IPipCloudContainer* GetIPipCloudContainerPtr() const override { return this; }
    IPipCloudContainer* GetIPipCloudContainerPtr() override { return this; }
    const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
    IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override {}
};

} // namespace Yarv
