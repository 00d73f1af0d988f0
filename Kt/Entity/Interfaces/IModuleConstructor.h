#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Archive;

// A small construction ship that puts up planet modules for the planet it serves. The entity type
// says whether it really is one.
class IModuleConstructor : public EntityInterface
{
public:
    explicit IModuleConstructor(Entity* pOwner) : EntityInterface(pOwner) {}

    virtual bool CanConstructModules() const { return false; }

    // The entity exists, has the part and can construct modules.
    static bool IsEntityModuleConstructor(const Entity* pEntity);
    // The last of its abilities that builds: aimed at modules no one builds yet, through a buff that
    // starts the work on the constructor itself. Null for an entity that is no constructor.
    static Entity* GetConstructionAbility(const Entity* pEntity);

    Entity* GetPlanet() const { return m_pPlanet; }
    void SetPlanet(Entity* pPlanet) { m_pPlanet = pPlanet; }

    void Read(Archive& archive);
    void Write(Archive& archive) const;

protected:
    virtual ~IModuleConstructor() = default;

private:
    // The planet is not owned: a weak link, cleared when it goes.
    Entity* m_pPlanet = nullptr;
};

} // namespace Yarv
