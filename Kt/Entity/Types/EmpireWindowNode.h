#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IEmpireWindow.h"
#include "Kt/Entity/Interfaces/IEmpireWindowNode.h"
#include "Kt/Entity/Interfaces/IPipCloudContainer.h"
#include "Kt/Entity/Support/PipCloudContainer.h"

namespace Yarv
{

class EmpireWindowNodeDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    static constexpr int TEXT_SIZE = 256;
    // The icon of the node that stands for the ships between gravity wells.
    FixedString<TEXT_SIZE> hyperspaceNodeIcon;
};

// An entry of the empire window that stands for a group of entities; it has no place in space.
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

private:
    PipCloudContainer m_PipCloudContainer;
};

} // namespace Yarv
