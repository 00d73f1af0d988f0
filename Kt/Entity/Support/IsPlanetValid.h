#pragma once

namespace Yarv
{

class Entity;

// Tests of a gravity well from one player's point of view: the player judges only what it has
// explored and last seen of the well. Built on the stack and tested on a well entity.
class IsPlanetValid
{
public:
    explicit IsPlanetValid(int playerIndex) : m_PlayerIndex(playerIndex) {}
    virtual ~IsPlanetValid() = default;

    virtual bool operator()(const Entity& entity) const = 0;
    int GetPlayerIndex() const { return m_PlayerIndex; }

protected:
    bool IsExplored(const Entity& entity) const;
    int GetLastDetectedOwner(const Entity& entity) const;
    static bool IsPlanet(const Entity& entity);

private:
    int m_PlayerIndex;
};

#define YARV_PLANET_PREDICATE(Name)                                                                                    \
    class Name : public IsPlanetValid                                                                                  \
    {                                                                                                                  \
    public:                                                                                                            \
        using IsPlanetValid::IsPlanetValid;                                                                            \
        bool operator()(const Entity& entity) const override;                                                          \
    };

YARV_PLANET_PREDICATE(IsPlanetAny)
YARV_PLANET_PREDICATE(IsPlanetUnexplored)
YARV_PLANET_PREDICATE(IsPlanetColonizeable)
YARV_PLANET_PREDICATE(IsPlanetResourceCaptureable)
YARV_PLANET_PREDICATE(IsPlanetAttackable)
YARV_PLANET_PREDICATE(IsPlanetAttackableExcludePirates)
YARV_PLANET_PREDICATE(IsPlanetAttackableOnlyPirates)
YARV_PLANET_PREDICATE(IsPlanetClearable)
YARV_PLANET_PREDICATE(IsPlanetNeutral)
YARV_PLANET_PREDICATE(IsPlanetEverColonizable)
YARV_PLANET_PREDICATE(IsPlanetNeutralAndEverColonizeable)
YARV_PLANET_PREDICATE(IsPlanetFriendly)

#undef YARV_PLANET_PREDICATE

} // namespace Yarv
