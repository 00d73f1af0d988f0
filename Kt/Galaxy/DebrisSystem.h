#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Support/EntityStaggerUpdater.h"

namespace Yarv
{

class Entity;
class Galaxy;

// The galaxy's wreckage: it scatters debris fragments around an entity whose death explosion has
// ended, and advances every fragment about once every 50 ticks until its lifetime runs out, when
// the fragment is released.
class DebrisSystem : public Archivable
{
public:
    static constexpr int UPDATE_PERIOD = 50;
    static constexpr const wchar_t* DEBRIS_DEFINITION_NAME = L"Debris";

    explicit DebrisSystem(Galaxy& galaxy);
    virtual ~DebrisSystem();
    DebrisSystem(const DebrisSystem&) = delete;
    DebrisSystem& operator=(const DebrisSystem&) = delete;

    void AddEntity(Entity& entity);
    // On release only.
    void RemoveEntity(Entity& entity, bool isReleased);
    void Update();

    // Large and small fragments drawn from the race's debris meshes, then the entity's own named ones.
    void SpawnDebris(Entity& entity);
    // Count fragments, each mesh drawn from the names; nothing for no names or a count below 1.
    template <typename NameList>
    void SpawnRandomDebris(Entity& entity, int count, const NameList& names);
    // One fragment at the entity's basis, a child of its gravity well; nothing away from a well.
    Entity* SpawnDebrisFragment(Entity& entity, const wchar_t* meshName);

    const EntityStaggerUpdater& GetUpdater() const { return m_DebrisUpdater; }

    // "debrisUpdater".
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    CheckSum GetCheckSum() const { return m_DebrisUpdater.GetCheckSum(); }
    void OnLoaded();

private:
    class UpdateCallback : public EntityStaggerUpdateCallback
    {
    public:
        explicit UpdateCallback(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        void OnUpdateEntity(Entity* pEntity) override;

    private:
        Galaxy& m_Galaxy;
    };

    int DrawIndex(int size) const;

    Galaxy& m_Galaxy;
    UpdateCallback m_Callback;
    EntityStaggerUpdater m_DebrisUpdater;
};

template <typename NameList>
void DebrisSystem::SpawnRandomDebris(Entity& entity, int count, const NameList& names)
{
    if (names.Size() == 0 || count <= 0)
    {
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        SpawnDebrisFragment(entity, names[DrawIndex(names.Size())].c_str());
    }
}

} // namespace Yarv
