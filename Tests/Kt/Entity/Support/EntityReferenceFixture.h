/*
 * Owns a set of entities for tests, built in the order of the given ids and reached by position,
 * not by id.
 */
#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"

#include <memory>
#include <vector>

namespace Yarv::Testing
{

// Entities with ids and no galaxy, made from one definition that stores nothing.
class TestEntities
{
public:
    class TestDef : public EntityDef
    {
    public:
        void Load(Archive& archive) override {}
        void Save(Archive& archive) const override {}
    };

    explicit TestEntities(const std::vector<int>& ids)
    {
        for (int id : ids)
        {
            m_Entities.push_back(std::make_unique<Entity>(m_Def));
            m_Entities.back()->SetGalaxyAndEntityID(id, nullptr);
        }
    }

    Entity* operator[](int index) const { return m_Entities[index].get(); }
    int GetCount() const { return static_cast<int>(m_Entities.size()); }

private:
    // Declared before the entities made from it, so it is destroyed after them.
    TestDef m_Def;
    std::vector<std::unique_ptr<Entity>> m_Entities;
};

} // namespace Yarv::Testing
