#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IEmpireWindow.h"
#include "Kt/Entity/Interfaces/IEmpireWindowNode.h"
#include "Kt/Entity/Interfaces/IPipCloudContainer.h"

namespace Yarv
{

class EmpireWindowNodeDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// The empire window node entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums nothing yet. Its behaviour arrives with its interfaces.
class EmpireWindowNode : public Entity,
                         public IArchive,
                         public IEmpireWindow,
                         public IEmpireWindowNode,
                         public IPipCloudContainer
{
public:
    explicit EmpireWindowNode(const EmpireWindowNodeDef& def);
    ~EmpireWindowNode() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IEmpireWindow* GetIEmpireWindowPtr() const override { return this; }
    IEmpireWindow* GetIEmpireWindowPtr() override { return this; }
    const IEmpireWindowNode* GetIEmpireWindowNodePtr() const override { return this; }
    IEmpireWindowNode* GetIEmpireWindowNodePtr() override { return this; }
    const IPipCloudContainer* GetIPipCloudContainerPtr() const override { return this; }
    IPipCloudContainer* GetIPipCloudContainerPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

} // namespace Yarv
