#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Kt/Entity/Support/PipCloudType.h"

namespace Yarv
{

class Entity;
class Galaxy;
class IPipCloud;
class PipCloudEmpireWindowRenderDef;

// The pip clouds of one holder (a gravity well, a fleet or an empire-window node), one cloud
// entity per kind. The container owns its clouds: letting it go releases them from the galaxy.
class PipCloudContainer : public Archivable
{
public:
    PipCloudContainer() = default;
    PipCloudContainer(const PipCloudContainer&) = delete;
    PipCloudContainer& operator=(const PipCloudContainer&) = delete;
    ~PipCloudContainer();

    // Makes a cloud of every kind the data defines, held by holder.
    void CreateClouds(Galaxy& galaxy, Entity* pHolder);
    // Lets the clouds go from their galaxy; the container holds none afterwards.
    void ReleaseClouds();
    // A cloud released on its own (a refused save lets every entity go) leaves its slot.
    void ForgetCloud(const Entity* pCloud);
    // After a load: a slot that names no cloud of its kind held by pHolder is emptied.
    void ForgetStrayClouds(const Entity* pHolder);
    // True when the entity is a cloud that its holder holds.
    static bool IsHeldCloud(const Entity* pEntity);

    bool IsSetUp() const;
    Entity* GetCloud(PipCloudType::Enum type) const;
    IPipCloud* GetIPipCloud(PipCloudType::Enum type) const;

    // The kind of cloud the entity shows in for this machine's player; -1 for none. With
    // isNormalSpaceOnly, ships between wells show in none.
    static PipCloudType::Enum GetCloudType(const Entity* pEntity, bool isNormalSpaceOnly);

    // False when the entity shows in no cloud.
    bool AddEntity(Entity* pEntity, bool isNormalSpaceOnly = true);
    void RemoveEntity(const Entity* pEntity);
    void ClearAll();
    bool IsEmpty() const;

    // Lays the clouds out side by side from origin; returns the width taken by all of them.
    int LayoutEmpireWindow(const Point& origin, const PipCloudEmpireWindowRenderDef& renderDef);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    Entity* m_pClouds[PipCloudType::Count] = {};
};

} // namespace Yarv
