#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IPipCloud.h"
#include "Kt/Entity/Support/PipCloudType.h"

namespace Yarv
{

class PipCloudDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    PipCloudType::Enum GetPipCloudType() const { return pipCloudDef.pipCloudType; }

    IPipCloudDef pipCloudDef;
};

// One pip cloud of a holder. It has no place in space: it is drawn through its holder.
class PipCloud : public Entity, public IArchive, public IMainViewIcon, public IPipCloud, public ICheckSum
{
public:
    explicit PipCloud(const PipCloudDef& def);
    ~PipCloud() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IMainViewIcon* GetIMainViewIconPtr() const override { return this; }
    IMainViewIcon* GetIMainViewIconPtr() override { return this; }
    bool IsIconVisibleToCamera(const MainViewIconCamera& camera) const override;
    bool GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const override;
    const IPipCloud* GetIPipCloudPtr() const override { return this; }
    IPipCloud* GetIPipCloudPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override {}

    // The program's one list of planet type names (string ids), kept for its whole run: a name
    // joins once, and a planet's type index is its name's place in the list (-1 when absent).
    static void RegisterPlanetTypeName(const wchar_t* typeNameStringID);
    static int GetPlanetTypeIndex(const wchar_t* typeNameStringID);
    static int GetPlanetTypeCount();
    // When a game starts: every planet of the list, in its order, registers its type and takes
    // its index.
    static void AssignPlanetTypeIndices(const EntityList& planets);
};

} // namespace Yarv
