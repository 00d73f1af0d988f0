#include "Kt/Core/SelectionFilter.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/IShipBuilderFactory.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"

#include <gtest/gtest.h>

namespace Yarv
{

// Named rather than anonymous: unity batches join test files.
namespace SelectionFilterTesting
{

// Load and Save do nothing, so a definition can exist without any data behind it.
class FilterTestDef : public EntityDef
{
public:
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

// A function static, so the one definition outlives the entities that are built on it inside the
// tests.
const FilterTestDef& GetFilterTestDef()
{
    static FilterTestDef def;
    return def;
}

class PlainEntity : public Entity
{
public:
    // The ID is passed first and the galaxy second, the reverse of what the method's name
    // suggests; the galaxy is null because these tests run without one.
    explicit PlainEntity(int entityID) : Entity(GetFilterTestDef()) { SetGalaxyAndEntityID(entityID, nullptr); }
};

// A builder that takes only the kinds it is told to.
class KindBuilder : public Entity, public IShipBuilder
{
public:
    KindBuilder(int entityID, bool isCapitalShipBuilder, bool isFrigateBuilder)
        : Entity(GetFilterTestDef()), IShipBuilder(this), m_IsCapitalShipBuilder(isCapitalShipBuilder),
          m_IsFrigateBuilder(isFrigateBuilder)
    {
        SetGalaxyAndEntityID(entityID, nullptr);
    }
    IShipBuilder* GetIShipBuilderPtr() override { return this; }
    // The tests hold their builders as const, so the filter reaches the builder part through this
    // overload.
    const IShipBuilder* GetIShipBuilderPtr() const override { return this; }
    bool CanBuildShipsOfKind(ShipKind::Enum kind) const override
    {
        // Every kind other than CapitalShips is answered with the frigate flag.
        return kind == ShipKind::CapitalShips ? m_IsCapitalShipBuilder : m_IsFrigateBuilder;
    }

private:
    bool m_IsCapitalShipBuilder;
    bool m_IsFrigateBuilder;
};

// A factory module of a planet; whether its factory part reports that it works is set by the test.
class FactoryModule : public Entity, public IPlanetModule, public IShipBuilderFactory
{
public:
    FactoryModule(int entityID, PlanetModuleRoleType::Enum role, bool isWorking, Entity& planet)
        : Entity(GetFilterTestDef()), IPlanetModule(this, MakeDefinition(role)), IShipBuilderFactory(this),
          m_IsWorking(isWorking)
    {
        SetGalaxyAndEntityID(entityID, nullptr);
        // Ties the module to the planet that the filter is expected to return. The planet must
        // outlive the module.
        SetPlanet(&planet);
    }
    // Undoes the link while the module's base parts still exist. The test destroys a module on
    // each pass of its loop but keeps one planet throughout, so the planet must not stay linked to
    // a dead module.
    ~FactoryModule() override { SetPlanet(nullptr); }
    IPlanetModule* GetIPlanetModulePtr() override { return this; }
    const IPlanetModule* GetIPlanetModulePtr() const override { return this; }
    IShipBuilderFactory* GetIShipBuilderFactoryPtr() override { return this; }
    const IShipBuilderFactory* GetIShipBuilderFactoryPtr() const override { return this; }
    // This call is the only way the isWorking flag leaves the class, so it is what the filter sees
    // as the factory's working state.
    bool RequiresBuilderOwnership() const override { return m_IsWorking; }

private:
    // Static because it runs in the constructor's initializer list, before the module is complete.
    // A role other than CAPITALSHIPFACTORY gets the frigate factory's definition.
    static const IPlanetModuleDefinition& MakeDefinition(PlanetModuleRoleType::Enum role)
    {
        // One static object per role, so the returned reference stays valid and modules of
        // different roles never share a definition. Setting the roles again on each call writes
        // the same values.
        static IPlanetModuleDefinition capitalShipFactory;
        static IPlanetModuleDefinition frigateFactory;
        capitalShipFactory.planetModuleRoleType = PlanetModuleRoleType::CAPITALSHIPFACTORY;
        frigateFactory.planetModuleRoleType = PlanetModuleRoleType::FRIGATEFACTORY;
        return role == PlanetModuleRoleType::CAPITALSHIPFACTORY ? capitalShipFactory : frigateFactory;
    }

    bool m_IsWorking;
};

} // namespace SelectionFilterTesting

using SelectionFilterTesting::FactoryModule;
using SelectionFilterTesting::KindBuilder;
using SelectionFilterTesting::PlainEntity;

// A builder is offered under a kind's builder filter only when it takes that kind; the filter of all
// ship builders asks no kind.
TEST(SelectionFilterTest, ABuilderIsOfferedOnlyForTheShipKindsItTakes)
{
    struct Case
    {
        const char* name;
        bool isCapitalShipBuilder;
        bool isFrigateBuilder;
    };
    const Case cases[] = {
        {"both kinds", true, true},
        {"capital ships only", true, false},
        {"frigates only", false, true},
        {"neither kind", false, false},
    };
    for (const Case& c : cases)
    {
        const KindBuilder builder(1, c.isCapitalShipBuilder, c.isFrigateBuilder);
        EXPECT_EQ(IsEntityInSelectionFilter(&builder, nullptr, SelectionFilter::CapitalShipBuilders, false),
                  c.isCapitalShipBuilder)
            << c.name;
        EXPECT_EQ(IsEntityInSelectionFilter(&builder, nullptr, SelectionFilter::FrigateBuilders, false),
                  c.isFrigateBuilder)
            << c.name;
        // Expected in every row, even for "neither kind": being a ship builder is enough here,
        // whatever CanBuildShipsOfKind answers.
        EXPECT_TRUE(IsEntityInSelectionFilter(&builder, nullptr, SelectionFilter::ShipBuilders, false)) << c.name;
    }
    // Has no builder part at all, unlike the "neither kind" row, which has one that refuses both
    // kinds.
    const PlainEntity plain(2);
    EXPECT_FALSE(IsEntityInSelectionFilter(&plain, nullptr, SelectionFilter::CapitalShipBuilders, false));
    EXPECT_FALSE(IsEntityInSelectionFilter(&plain, nullptr, SelectionFilter::FrigateBuilders, false));
}

// A factory module stands in for its planet under the builder filters of its own kind, and only
// while its factory part reports that it works.
TEST(SelectionFilterTest, AFactoryModuleStandsInForItsPlanetOnlyForItsKindAndWhileItWorks)
{
    PlainEntity planet(1);
    struct Case
    {
        const char* name;
        PlanetModuleRoleType::Enum role;
        bool isWorking;
        SelectionFilter::Enum filter;
        bool isPlanetRelated;
    };
    // The working rows pair each role with its own kind, the other kind or a wider filter. The
    // last two use filters that would match the role, so only the working flag can make them fail.
    const Case cases[] = {
        {"capital ships at a capital-ship factory", PlanetModuleRoleType::CAPITALSHIPFACTORY, true,
         SelectionFilter::CapitalShipBuilders, true},
        {"any ship at a capital-ship factory", PlanetModuleRoleType::CAPITALSHIPFACTORY, true,
         SelectionFilter::ShipBuilders, true},
        {"frigates at a capital-ship factory", PlanetModuleRoleType::CAPITALSHIPFACTORY, true,
         SelectionFilter::FrigateBuilders, false},
        {"frigates at a frigate factory", PlanetModuleRoleType::FRIGATEFACTORY, true, SelectionFilter::FrigateBuilders,
         true},
        {"capital ships at a frigate factory", PlanetModuleRoleType::FRIGATEFACTORY, true,
         SelectionFilter::CapitalShipBuilders, false},
        {"modules at a frigate factory", PlanetModuleRoleType::FRIGATEFACTORY, true, SelectionFilter::ModuleBuilders,
         false},
        {"a capital-ship factory that does not work", PlanetModuleRoleType::CAPITALSHIPFACTORY, false,
         SelectionFilter::CapitalShipBuilders, false},
        {"a frigate factory that does not work", PlanetModuleRoleType::FRIGATEFACTORY, false,
         SelectionFilter::ShipBuilders, false},
    };
    for (const Case& c : cases)
    {
        const FactoryModule module(2, c.role, c.isWorking, planet);
        // Compares pointers: a match must give this very planet, and a mismatch must give null
        // rather than the module itself. For example, a working capital-ship factory gives the
        // planet under ShipBuilders but null under FrigateBuilders.
        EXPECT_EQ(GetRelatedEntityForSelectionFilter(&module, c.filter), c.isPlanetRelated ? &planet : nullptr)
            << c.name;
    }
}

} // namespace Yarv
