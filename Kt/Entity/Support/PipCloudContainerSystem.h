#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"

#include <unordered_map>

namespace Yarv
{

class Entity;
class Galaxy;

// Fills the pip clouds of every gravity well, and of the node that stands for the ships between
// wells, with what this machine's player sees. The clouds' contents are this machine's alone:
// only the node itself is saved and summed.
class PipCloudContainerSystem final : public Archivable
{
public:
    explicit PipCloudContainerSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}

    // A newly generated galaxy gets its hyperspace node; a loaded one reads it from the save.
    void StartUp();
    void ShutDown();

    // Called whenever the sensors have looked again.
    void Update();
    // This machine's player changed (a game was loaded or a record started): every cloud follows
    // the new player's view.
    void OnActivePlayerChanged();
    // No cloud keeps an entity that leaves the galaxy.
    void RemoveEntity(const Entity& entity);

    Entity* GetHyperspaceNode() const { return m_pHyperspaceNode; }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    CheckSum GetCheckSum() const;

private:
    void AddToWell(Entity& well, Entity& entity);

    Galaxy& m_Galaxy;
    Entity* m_pHyperspaceNode = nullptr;
    // The well whose clouds each entity was last put in, by entity id: a released entity is taken
    // out of that well's clouds alone instead of every well's.
    std::unordered_map<const Entity*, int> m_WellIdOfEntity;
};

} // namespace Yarv
