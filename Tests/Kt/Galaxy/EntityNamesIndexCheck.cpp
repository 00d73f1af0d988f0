/*
 * Cross-checks a galaxy's lookup indexes against the pointers its entities actually hold. A set of
 * the living entities is gathered first, and then abilities, orders, attack targets, move
 * segments, buffs and queued hits are walked in turn. Each name found is tested two ways: the
 * entity must still be in that set, and the system that owns the index must find the holder under
 * it. The test runs from holder to index, so an index entry that no holder backs any more is not
 * reported. Findings do not stop the walk; they collect as text in one tally, next to counts of
 * what was met.
 */
#include "Tests/Kt/Galaxy/EntityNamesIndexCheck.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Entity/Support/WeaponBank.h"
#include "Kt/Galaxy/AttackSystem.h"
#include "Kt/Galaxy/BuffSystem.h"
#include "Kt/Galaxy/CombatSystems.h"
#include "Kt/Galaxy/DamageSystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/MoveSystem.h"
#include "Kt/Galaxy/OrderSystem.h"

#include <algorithm>
#include <set>

namespace Yarv
{

namespace Testing
{

namespace
{

// Gives a fault as kind, ID and text, such as "buff 12: names a released entity". The ID is the
// holder's, and the holder is dereferenced for it, so it must be a living entity; the entity it
// names is not identified.
std::string DescribeNamed(const char* holderKind, const Entity* pHolder, const char* what)
{
    return std::string(holderKind) + " " + std::to_string(pHolder->GetEntityID()) + ": " + what;
}

} // namespace

// An empty fault list means that no name failed either test. The counts tell the caller whether
// there was anything to test, since a galaxy where nothing names anything gives no faults either.
EntityNamesTally CheckEntityNamesIndexes(Galaxy& galaxy)
{
    EntityNamesTally tally;
    // Filled from the lists of all entity types before any check runs, because each later test for
    // a released entity looks here. A type left out of the loop would make its living entities
    // look released.
    std::set<const Entity*> living;
    for (int type = 0; type < EntityType::Count; ++type)
    {
        const EntityList& list = galaxy.GetEntityListOfType(static_cast<EntityType::Enum>(type));
        for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
        {
            living.insert(*i);
        }
    }
    // Compares addresses without reading through the pointer, so it can be asked about an entity
    // that is already released. Null counts as not gone, which lets optional names be passed
    // straight in.
    const auto isGone = [&living](const Entity* pNamed) { return pNamed != nullptr && living.count(pNamed) == 0; };

    const IndexedEntityList& abilitiesWithTarget = galaxy.GetBuffSystem().GetAbilitiesWithTarget();
    const EntityList& abilities = galaxy.GetEntityListOfType(EntityType::Ability);
    for (EntityList::ConstIterator i = abilities.Begin(); i != abilities.End(); ++i)
    {
        const Entity* const pTarget = (*i)->GetIAbilityPtr()->GetTarget();
        if (pTarget == nullptr)
        {
            continue;
        }
        ++tally.abilitiesWithTarget;
        if (isGone(pTarget))
        {
            tally.faults.push_back(DescribeNamed("ability", *i, "targets a released entity"));
        }
        // Tested apart from the check above, so one ability can add two faults: a released target
        // and a missing index entry.
        if (!abilitiesWithTarget.Contains(*i))
        {
            tally.faults.push_back(DescribeNamed("ability", *i, "has a target but is not indexed"));
        }
    }

    const OrderSystem& orders = galaxy.GetOrderSystem();
    for (EntityList::ConstIterator i = orders.GetEntities().Begin(); i != orders.GetEntities().End(); ++i)
    {
        const IOrder& order = *(*i)->GetIOrderPtr();
        for (auto segment = order.GetOrders().Begin(); segment != order.GetOrders().End(); ++segment)
        {
            if (isGone((*segment).m_target))
            {
                tally.faults.push_back(DescribeNamed("unit", *i, "orders a released entity"));
            }
        }
        // The entity a unit returns to is kept outside its order list, so the loop over the orders
        // does not reach it.
        if (isGone(order.GetPreAutoActionTarget()))
        {
            tally.faults.push_back(DescribeNamed("unit", *i, "goes back to a released entity"));
        }
        // Counts units, not names: a unit with three targeted orders adds one.
        if (order.NamesAnyEntity())
        {
            ++tally.unitsNamingEntities;
        }
        order.ForEachNamedEntity(
            [&](const Entity* pNamed)
            {
                if (!orders.MayNameEntity(**i, *pNamed))
                {
                    tally.faults.push_back(DescribeNamed("unit", *i, "names an entity but is not indexed under it"));
                }
            });
    }

    // One name a holder gives: counted, of an entity still in the galaxy, and indexed under it.
    const auto checkName = [&](const char* holderKind, const Entity* pHolder, const Entity* pNamed, int& count,
                               const char* goneFault, const auto& isIndexed)
    {
        // An empty slot is neither counted nor a fault, so callers may pass optional names
        // unchecked.
        if (pNamed == nullptr)
        {
            return;
        }
        // The count is a reference to the caller's own tally field, so attackers and movers share
        // this code but are counted apart.
        ++count;
        if (isGone(pNamed))
        {
            tally.faults.push_back(DescribeNamed(holderKind, pHolder, goneFault));
        }
        if (!isIndexed(*pNamed))
        {
            tally.faults.push_back(DescribeNamed(holderKind, pHolder, "names an entity but is not indexed under it"));
        }
    };

    const AttackSystem& attack = galaxy.GetCombatSystems().attack;
    for (EntityList::ConstIterator i = attack.GetEntities().Begin(); i != attack.GetEntities().End(); ++i)
    {
        const IAttacker& attacker = *(*i)->GetIAttackerPtr();
        // Gathers the single targets, any of which may be null, and then those of each weapon
        // bank. Repeats are kept: one enemy that is the user target and also sits in two banks is
        // counted and checked three times.
        std::vector<const Entity*> held = {attacker.GetUserTarget(), attacker.GetAITarget(), attacker.GetTauntTarget()};
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            const EntityList& targets = attacker.GetBankTargets(static_cast<WeaponBank::Enum>(bank));
            for (auto target = targets.Begin(); target != targets.End(); ++target)
            {
                held.push_back(*target);
            }
        }
        for (const Entity* const pTarget : held)
        {
            checkName("attacker", *i, pTarget, tally.attackerTargets, "holds a released target",
                      [&](const Entity& target) { return attack.MayHoldTarget(**i, target); });
        }
    }

    const MoveSystem& moves = galaxy.GetMoveSystem();
    for (EntityList::ConstIterator i = moves.GetEntities().Begin(); i != moves.GetEntities().End(); ++i)
    {
        const IMove::MoveSegmentList& segments = (*i)->GetIMovePtr()->GetSegments();
        for (auto segment = segments.Begin(); segment != segments.End(); ++segment)
        {
            // Each segment can give two names, so a path of three segments adds up to six to the
            // count.
            for (const Entity* const pNamed : {(*segment).m_target, (*segment).m_collisionTarget})
            {
                checkName("mover", *i, pNamed, tally.moverNames, "steers by a released entity",
                          [&](const Entity& named) { return moves.MayNameEntity(**i, named); });
            }
        }
    }

    const BuffSystem& buffs = galaxy.GetBuffSystem();
    const EntityList& containers = buffs.GetBuffContainers();
    for (EntityList::ConstIterator i = containers.Begin(); i != containers.End(); ++i)
    {
        const EntityList& held = (*i)->GetIBuffContainerPtr()->GetBuffs();
        for (EntityList::ConstIterator buff = held.Begin(); buff != held.End(); ++buff)
        {
            const IBuff& part = *(*buff)->GetIBuffPtr();
            // The same entity may fill several of these roles and is then counted once for each: a
            // buff whose first and last spawner are the same adds two.
            for (const Entity* pNamed : {part.GetFirstSpawner(), part.GetLastSpawner(), part.GetTarget()})
            {
                if (pNamed == nullptr)
                {
                    continue;
                }
                ++tally.buffNames;
                if (isGone(pNamed))
                {
                    tally.faults.push_back(DescribeNamed("buff", *buff, "names a released entity"));
                }
                // This index answers from the named entity to its buffs, so the buff has to be
                // searched for in the list that comes back.
                const std::vector<Entity*> naming = buffs.GetBuffsNaming(pNamed);
                if (std::find(naming.begin(), naming.end(), *buff) == naming.end())
                {
                    tally.faults.push_back(DescribeNamed("buff", *buff, "names an entity but is not indexed"));
                }
            }
        }
    }

    const DamageSystem& damage = galaxy.GetDamageSystem();
    const EntityList& damageable = damage.GetUpdater().GetEntities();
    for (EntityList::ConstIterator i = damageable.Begin(); i != damageable.End(); ++i)
    {
        const auto& appliers = (*i)->GetIDamagePtr()->GetDamageAppliers();
        // An entity without queued hits need not be indexed, so it is passed over before the
        // count, which is of entities and not of hits.
        if (appliers.Size() == 0)
        {
            continue;
        }
        ++tally.entitiesWithDamageAppliers;
        if (!damage.GetEntitiesWithDamageAppliers().Contains(*i))
        {
            tally.faults.push_back(DescribeNamed("damageable", *i, "has queued hits but is not indexed"));
        }
        for (int applier = 0; applier < appliers.Size(); ++applier)
        {
            // Reported per hit: two hits queued by one released dealer give two faults. A hit with
            // a null dealer passes.
            if (isGone(appliers[applier].m_pDamageDealer))
            {
                tally.faults.push_back(DescribeNamed("damageable", *i, "has a hit from a released dealer"));
            }
        }
    }
    return tally;
}

} // namespace Testing

} // namespace Yarv
