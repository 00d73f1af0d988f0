#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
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

    PipCloudType::Enum GetPipCloudType() const { return m_PipCloudType; }

private:
    PipCloudType::Enum m_PipCloudType = PipCloudType::Invalid;
};

// The pip cloud entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums nothing yet. Its behaviour arrives with its interfaces.
class PipCloud : public Entity, public IArchive, public IMainViewIcon, public IPipCloud
{
public:
    explicit PipCloud(const PipCloudDef& def);
    ~PipCloud() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IMainViewIcon* GetIMainViewIconPtr() const override { return this; }
    IMainViewIcon* GetIMainViewIconPtr() override { return this; }
    const IPipCloud* GetIPipCloudPtr() const override { return this; }
    IPipCloud* GetIPipCloudPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

} // namespace Yarv
