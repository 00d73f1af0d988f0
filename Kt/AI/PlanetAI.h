#pragma once

#include "Engine/Archive/Archivable.h"

#include <vector>

namespace Yarv
{

class Entity;

// The local jobs of a planet at its gravity well, for human and computer owners alike, at each slow
// planet AI update: the factions (pirates, militia, rebels) use their ships there, bombing a planet
// someone owns and shooting the colony ships at a planet nobody owns, and the owner turns its
// defences and nearby ships against enemy siege ships. It keeps no state; its save block is empty.
class PlanetAI : public Archivable
{
public:
    explicit PlanetAI(Entity& planet) : m_Planet(planet) {}

    void SlowUpdate();

    void Load(Archive& archive) override {}
    void Save(Archive& archive) const override {}

    // Which of the colony ships a faction ship shoots: spread over them by the ship's entity id.
    static Entity* ChooseColonyShip(const Entity& ship, const std::vector<Entity*>& colonyShips);

private:
    void DenyColonization(int playerIndex);
    void UseSiegeShips(int playerIndex);
    void DefendAgainstSiege();
    // The entity attacks a siege ship now (kept or newly chosen); only when it is free to.
    bool AssignAgainstSiege(Entity& entity, const std::vector<Entity*>& siegeShips);

    Entity& m_Planet;
};

} // namespace Yarv
