/*
 * Checks the entity base class and the types built on it: which interfaces an entity answers,
 * whether the quick kind questions agree with those answers, and whether state survives saving and
 * loading. A table of accessor pairs lets one helper ask an entity for its interfaces and return
 * the names of those that answered, which the tests compare as sets. Another helper runs a check
 * over the supported entity types, so a type that becomes supported is covered without a change to
 * the loops. Each check builds its own definition and reference entity, the entity always after
 * the definition it refers to.
 */
#include "Kt/Entity/Entity.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include "Kt/Entity/Support/EntityArchive.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{

namespace
{

// Every accessor pair of the entity base, as the const and the non-const form of one question.
struct AccessorPair
{
    // The accessor's own spelling, which is what the tests list in their expected sets.
    const char* name;
    // Returns an untyped pointer, so that accessors with different interface types fit one table
    // and a pair can be compared by address.
    const void* (*ask)(Entity& entity);
    const void* (*askConst)(const Entity& entity);
};

// Turns one accessor name into a table row: its text and two lambdas without captures, which
// convert to plain function pointers. The second lambda takes a const entity, and that is what
// makes overload resolution choose the const accessor.
#define YARV_ACCESSOR_PAIR(Accessor)                                                                                   \
    AccessorPair                                                                                                       \
    {                                                                                                                  \
#Accessor, [](Entity & entity) { return static_cast<const void*>(entity.Accessor()); },                        \
                                                                                             [](const Entity& entity)  \
        { return static_cast<const void*>(entity.Accessor()); }                                                        \
    }

// GetAnsweringAccessors asks only what is listed here, so an accessor without a row is missed by
// the tests that compare whole sets.
const AccessorPair ACCESSOR_PAIRS[] = {
    YARV_ACCESSOR_PAIR(GetIAbilityPtr),
    YARV_ACCESSOR_PAIR(GetIAbilityContainerPtr),
    YARV_ACCESSOR_PAIR(GetIAntiMatterPoolPtr),
    YARV_ACCESSOR_PAIR(GetIArchivePtr),
    YARV_ACCESSOR_PAIR(GetIAttackerPtr),
    YARV_ACCESSOR_PAIR(GetIAutoRotatePtr),
    YARV_ACCESSOR_PAIR(GetIBombPlanetPtr),
    YARV_ACCESSOR_PAIR(GetIBuildOverTimePtr),
    YARV_ACCESSOR_PAIR(GetIBuffPtr),
    YARV_ACCESSOR_PAIR(GetIBuffContainerPtr),
    YARV_ACCESSOR_PAIR(GetIBuildEffectHolderPtr),
    YARV_ACCESSOR_PAIR(GetICannonShellPtr),
    YARV_ACCESSOR_PAIR(GetICapitalShipPtr),
    YARV_ACCESSOR_PAIR(GetICargoShipPtr),
    YARV_ACCESSOR_PAIR(GetIChangeMeshCapitalShipPtr),
    YARV_ACCESSOR_PAIR(GetIChangeMeshFrigatePtr),
    YARV_ACCESSOR_PAIR(GetIChangeMeshPlanetModulePtr),
    YARV_ACCESSOR_PAIR(GetIChangeMeshStarBasePtr),
    YARV_ACCESSOR_PAIR(GetIChildPtr),
    YARV_ACCESSOR_PAIR(GetICheckSumPtr),
    YARV_ACCESSOR_PAIR(GetICollidablePtr),
    YARV_ACCESSOR_PAIR(GetICultureRepelPtr),
    YARV_ACCESSOR_PAIR(GetIDamagePtr),
    YARV_ACCESSOR_PAIR(GetIDebrisPtr),
    YARV_ACCESSOR_PAIR(GetIEmpireWindowPtr),
    YARV_ACCESSOR_PAIR(GetIEmpireWindowNodePtr),
    YARV_ACCESSOR_PAIR(GetIEntryVehiclePtr),
    YARV_ACCESSOR_PAIR(GetIExperiencePtr),
    YARV_ACCESSOR_PAIR(GetIFleetPtr),
    YARV_ACCESSOR_PAIR(GetIFleetMemberPtr),
    YARV_ACCESSOR_PAIR(GetIFormationPtr),
    YARV_ACCESSOR_PAIR(GetIFormationMemberPtr),
    YARV_ACCESSOR_PAIR(GetIFrigatePtr),
    YARV_ACCESSOR_PAIR(GetIGameEventPtr),
    YARV_ACCESSOR_PAIR(GetIHUDPtr),
    YARV_ACCESSOR_PAIR(GetIHyperspacePtr),
    YARV_ACCESSOR_PAIR(GetILinearVelocityPtr),
    YARV_ACCESSOR_PAIR(GetIMainViewIconPtr),
    YARV_ACCESSOR_PAIR(GetIMeshPtr),
    YARV_ACCESSOR_PAIR(GetIMissionPtr),
    YARV_ACCESSOR_PAIR(GetIMissionAttackPlanetPtr),
    YARV_ACCESSOR_PAIR(GetIMissionCaptureResourcesPtr),
    YARV_ACCESSOR_PAIR(GetIMissionColonizePtr),
    YARV_ACCESSOR_PAIR(GetIMissionBuildStarBasePtr),
    YARV_ACCESSOR_PAIR(GetIMissionBuildMinesPtr),
    YARV_ACCESSOR_PAIR(GetIMissionRosterMemberPtr),
    YARV_ACCESSOR_PAIR(GetIMissionRaidPtr),
    YARV_ACCESSOR_PAIR(GetIMissionFosterRelationshipsPtr),
    YARV_ACCESSOR_PAIR(GetIModuleConstructorPtr),
    YARV_ACCESSOR_PAIR(GetIMovePtr),
    YARV_ACCESSOR_PAIR(GetIMovingSoundPtr),
    YARV_ACCESSOR_PAIR(GetINamePtr),
    YARV_ACCESSOR_PAIR(GetIOrbitBodyPtr),
    YARV_ACCESSOR_PAIR(GetIOrbiterPtr),
    YARV_ACCESSOR_PAIR(GetIParentPtr),
    YARV_ACCESSOR_PAIR(GetIPingPtr),
    YARV_ACCESSOR_PAIR(GetIPipCloudPtr),
    YARV_ACCESSOR_PAIR(GetIPipCloudContainerPtr),
    YARV_ACCESSOR_PAIR(GetIPlanetPtr),
    YARV_ACCESSOR_PAIR(GetIPlanetBonusPtr),
    YARV_ACCESSOR_PAIR(GetIPlanetModulePtr),
    YARV_ACCESSOR_PAIR(GetIPlanetConnectionPtr),
    YARV_ACCESSOR_PAIR(GetIPlayerPtr),
    YARV_ACCESSOR_PAIR(GetIPlayerOwnedPtr),
    YARV_ACCESSOR_PAIR(GetIRefineryPtr),
    YARV_ACCESSOR_PAIR(GetIQuestPtr),
    YARV_ACCESSOR_PAIR(GetIReleasePtr),
    YARV_ACCESSOR_PAIR(GetIRenderPtr),
    YARV_ACCESSOR_PAIR(GetIResearchSubjectPtr),
    YARV_ACCESSOR_PAIR(GetIResourceAsteroidPtr),
    YARV_ACCESSOR_PAIR(GetIRigidBodyPtr),
    YARV_ACCESSOR_PAIR(GetIScuttlePtr),
    YARV_ACCESSOR_PAIR(GetIShieldPtr),
    YARV_ACCESSOR_PAIR(GetIShipBuilderPtr),
    YARV_ACCESSOR_PAIR(GetIShipBuilderFactoryPtr),
    YARV_ACCESSOR_PAIR(GetIShipPhysicsPtr),
    YARV_ACCESSOR_PAIR(GetISpaceMinePtr),
    YARV_ACCESSOR_PAIR(GetISpatialPtr),
    YARV_ACCESSOR_PAIR(GetISpatialModificationPtr),
    YARV_ACCESSOR_PAIR(GetIStarPtr),
    YARV_ACCESSOR_PAIR(GetIStarBasePtr),
    YARV_ACCESSOR_PAIR(GetIStarBaseUpgradePtr),
    YARV_ACCESSOR_PAIR(GetIStatsPtr),
    YARV_ACCESSOR_PAIR(GetISquadPtr),
    YARV_ACCESSOR_PAIR(GetIFighterPtr),
    YARV_ACCESSOR_PAIR(GetISquadOwnerPtr),
    YARV_ACCESSOR_PAIR(GetITradePortPtr),
    YARV_ACCESSOR_PAIR(GetIUnitSoundPtr),
    YARV_ACCESSOR_PAIR(GetIUserInterfacePtr),
    YARV_ACCESSOR_PAIR(GetIOrderPtr),
    YARV_ACCESSOR_PAIR(GetIWeaponPtr),
    YARV_ACCESSOR_PAIR(GetIWeaponOwnerPtr),
    YARV_ACCESSOR_PAIR(GetIEnvoyPtr),
};

#undef YARV_ACCESSOR_PAIR

// A definition and its reference entity of one type, made as the entity system makes them.
struct MadeEntity
{
    // The type's own name serves as the definition's name. If no definition can be made, the
    // entity stays null as well, so tests check pEntity before using it.
    explicit MadeEntity(EntityType::Enum type)
        : pDef(EntitySystem::CreateEntityDef(type, EntityDefName(EntityType::ToString(type)))),
          pEntity(pDef != nullptr ? EntitySystem::CreateRefEntity(*pDef) : nullptr)
    {
    }

    // Declared before pEntity on purpose: members are initialised in this order and destroyed in
    // reverse, so the definition exists before the entity is made from it and outlives it.
    std::unique_ptr<EntityDef> pDef;
    std::unique_ptr<Entity> pEntity;
};

// Calls the check for every entity type the entity system makes, naming the type in any failure.
void ForEachSupportedType(const std::function<void(EntityType::Enum)>& check)
{
    for (int value = 0; value < EntityType::Count; ++value)
    {
        const EntityType::Enum type = static_cast<EntityType::Enum>(value);
        // Values without classes are skipped, since making a definition for them is reported as an
        // error.
        if (EntityType::IsSupported(type))
        {
            SCOPED_TRACE(testing::Message() << "type " << value);
            // A failed ASSERT inside the check returns from that call alone, so the types after it
            // are still tested.
            check(type);
        }
    }
}

// The accessors that answer, checking on the way that each const form answers what its twin does.
std::set<std::string> GetAnsweringAccessors(Entity& entity)
{
    std::set<std::string> answering;
    for (const AccessorPair& pair : ACCESSOR_PAIRS)
    {
        const void* const pPart = pair.ask(entity);
        // Equal addresses mean that both forms lead to the same part of the same entity. The
        // mismatch is recorded without stopping, so the remaining pairs are still compared.
        EXPECT_EQ(pPart, pair.askConst(entity)) << pair.name;
        if (pPart != nullptr)
        {
            answering.insert(pair.name);
        }
    }
    return answering;
}

TEST(EntityTest, FreshEntityHasNoGalaxyAndNoId)
{
    MadeEntity made(EntityType::Formation);
    ASSERT_NE(made.pEntity, nullptr);
    EXPECT_EQ(made.pEntity->GetGalaxy(), nullptr);
    EXPECT_EQ(made.pEntity->GetEntityID(), -1);
    EXPECT_EQ(made.pEntity->GetEntityDef(), made.pDef.get());
    // Wrapped in std::wstring so that the characters are compared. The part after the colon is the
    // entity ID, still -1 here.
    EXPECT_EQ(std::wstring(made.pEntity->GetDebugName()), L"Formation:-1");

    // The galaxy may be null here. The debug name must follow the new ID, although it has already
    // been asked for with the old one.
    made.pEntity->SetGalaxyAndEntityID(42, nullptr);
    EXPECT_EQ(std::wstring(made.pEntity->GetDebugName()), L"Formation:42");
}

TEST(EntityTest, EntitiesAnswerOnlyTheirOwnInterfaces)
{
    // The base answers nothing.
    struct BareEntity : Entity
    {
        using Entity::Entity;
    };
    MadeEntity formation(EntityType::Formation);
    // Borrows the formation's definition, since an entity needs one to be constructed; the derived
    // struct overrides nothing, so any answer would come from the base itself.
    BareEntity bare(*formation.pDef);
    EXPECT_TRUE(GetAnsweringAccessors(bare).empty());

    // Whole sets are compared, so an interface answered by mistake fails the test just as a
    // missing one does.
    EXPECT_EQ(GetAnsweringAccessors(*formation.pEntity), (std::set<std::string>{"GetIArchivePtr", "GetIFormationPtr"}));

    MadeEntity quest(EntityType::Quest);
    EXPECT_EQ(GetAnsweringAccessors(*quest.pEntity),
              (std::set<std::string>{"GetIArchivePtr", "GetICheckSumPtr", "GetIQuestPtr", "GetIReleasePtr"}));

    // A planet module answers what every orbital module shares and what its own kind adds.
    MadeEntity refinery(EntityType::PlanetModuleRefinery);
    MadeEntity standard(EntityType::PlanetModuleStandard);
    // Starts with all that the refinery answers; the loop takes away what the standard module
    // answers too, and the rest is what the refinery adds.
    std::set<std::string> refineryOnly = GetAnsweringAccessors(*refinery.pEntity);
    for (const std::string& shared : GetAnsweringAccessors(*standard.pEntity))
    {
        // erase returns the number of elements removed: 0 here means that the standard module
        // answers an interface the refinery lacks.
        EXPECT_EQ(refineryOnly.erase(shared), 1u) << shared;
    }
    EXPECT_EQ(refineryOnly, std::set<std::string>{"GetIRefineryPtr"});
}

TEST(EntityTest, KindsAndNotedPartsAnswerAsTheirAccessorsBeforeAndAfterTheyAreNoted)
{
    // Each kind is asked of every type, so that a bit noted for the wrong accessor shows; a noted
    // part is the part itself, not a copy or a part of another type's layout.
    int kindCounts[6] = {};
    // Captures by reference, so that kindCounts adds up over the types and can be checked once the
    // loop is done.
    ForEachSupportedType(
        [&](EntityType::Enum type)
        {
            MadeEntity made(type);
            ASSERT_NE(made.pEntity, nullptr);
            Entity& entity = *made.pEntity;
            // The ship kinds whose radius is their mesh's bounding radius.
            const bool hasRadiusMesh =
                type == EntityType::CapitalShip || type == EntityType::Fighter || type == EntityType::Frigate;
            // The accessors are the yardstick for the kind questions. The order of this list must
            // match the one in answered below, because the two are compared index by index.
            const bool expected[6] = {entity.GetISquadPtr() != nullptr,     entity.GetIFighterPtr() != nullptr,
                                      entity.GetISpaceMinePtr() != nullptr, entity.GetIPlanetModulePtr() != nullptr,
                                      entity.GetIStarBasePtr() != nullptr,  entity.GetIOrbitBodyPtr() != nullptr};
            // The same entity is asked twice, first as made and then after NoteKinds. The kind
            // questions and most noted parts must give the same answers in both rounds; the
            // spatial basis and the radius mesh are null in the first.
            for (const bool isNoted : {false, true})
            {
                SCOPED_TRACE(isNoted ? "noted" : "not noted");
                if (isNoted)
                {
                    entity.NoteKinds();
                }
                const bool answered[6] = {entity.IsSquadKind(),     entity.IsFighterKind(),
                                          entity.IsSpaceMineKind(), entity.IsPlanetModuleKind(),
                                          entity.IsStarBaseKind(),  entity.IsOrbitBodyKind()};
                for (int kind = 0; kind < 6; ++kind)
                {
                    EXPECT_EQ(answered[kind], expected[kind]) << "kind " << kind;
                }
                // The combat kinds are the first five entries. The sixth, orbit body, is left out,
                // so an entity that is only an orbit body must answer false.
                EXPECT_EQ(entity.IsOfAnyCombatKind(),
                          expected[0] || expected[1] || expected[2] || expected[3] || expected[4]);
                // std::as_const selects the const accessor, so the noted pointer is compared with
                // the form that a const caller gets.
                EXPECT_EQ(entity.GetNotedISpatialPtr(), std::as_const(entity).GetISpatialPtr());
                EXPECT_EQ(entity.GetNotedIChildPtr(), std::as_const(entity).GetIChildPtr());
                EXPECT_EQ(entity.GetNotedIPlayerOwnedPtr(), std::as_const(entity).GetIPlayerOwnedPtr());
                const ISpatial* const pSpatial = std::as_const(entity).GetISpatialPtr();
                // Null until the kinds are noted, so a caller needs another way to the basis
                // before that. Afterwards it is the address of the basis inside the entity's
                // spatial part, and still null for an entity without one.
                EXPECT_EQ(entity.GetNotedSpatialBasisPtr(),
                          isNoted && pSpatial != nullptr ? &pSpatial->GetSpatialBasis() : nullptr);
                EXPECT_EQ(entity.GetNotedIBuffContainerPtr(), std::as_const(entity).GetIBuffContainerPtr());
                EXPECT_EQ(entity.GetNotedIDamagePtr(), std::as_const(entity).GetIDamagePtr());
                // The radius member is the mesh the entity answers, and its bounding radius (0
                // without one) is the spatial radius.
                const Mesh* const* const ppRadiusMesh = entity.GetNotedRadiusMeshMember();
                // Only the three ship kinds named above have this pointer, and only once noted;
                // other types answer null even if they have a mesh.
                EXPECT_EQ(ppRadiusMesh != nullptr, isNoted && hasRadiusMesh);
                if (ppRadiusMesh != nullptr)
                {
                    ASSERT_NE(entity.GetIMeshPtr(), nullptr);
                    // The pointer leads to the entity's mesh member, not to a mesh, so following
                    // it gives whichever mesh the member holds at that moment.
                    EXPECT_EQ(*ppRadiusMesh, entity.GetIMeshPtr()->GetMesh());
                    EXPECT_EQ(IMesh::GetBoundingRadius(*ppRadiusMesh), pSpatial->GetSpatialRadius());
                }
            }
            for (int kind = 0; kind < 6; ++kind)
            {
                // Counts the types of each kind for the check after the loop.
                kindCounts[kind] += expected[kind] ? 1 : 0;
            }
        });
    for (int kind = 0; kind < 6; ++kind)
    {
        // Without this the comparisons could pass with false on both sides for a kind that no type
        // has; each kind must have been true at least once.
        EXPECT_GT(kindCounts[kind], 0) << "kind " << kind;
    }
}

TEST(EntityTest, EveryTypeIsSavedAndEachChangesOnlyItsOwnMesh)
{
    struct Case
    {
        EntityType::Enum type;
        const char* changeMeshAccessor;
    };
    const Case changeMeshCases[] = {
        {EntityType::CapitalShip, "GetIChangeMeshCapitalShipPtr"},
        {EntityType::Frigate, "GetIChangeMeshFrigatePtr"},
        {EntityType::PlanetModuleWeaponDefense, "GetIChangeMeshPlanetModulePtr"},
        {EntityType::StarBase, "GetIChangeMeshStarBasePtr"},
    };
    // The types that keep no checksum. For them the accessor must answer null, which is tested as
    // a count of 0, while the others must give 1.
    const std::set<EntityType::Enum> unsummed = {EntityType::EmpireWindowNode, EntityType::Formation};

    ForEachSupportedType(
        [&](EntityType::Enum type)
        {
            MadeEntity made(type);
            ASSERT_NE(made.pEntity, nullptr);
            // The definition must carry the type it was asked for, since the factory chooses the
            // class by that value.
            EXPECT_EQ(made.pDef->GetEntityType(), type);
            const std::set<std::string> answering = GetAnsweringAccessors(*made.pEntity);
            EXPECT_EQ(answering.count("GetIArchivePtr"), 1u);
            EXPECT_EQ(answering.count("GetICheckSumPtr"), unsummed.count(type) == 0 ? 1u : 0u);

            const char* expectedChangeMesh = nullptr;
            for (const Case& changeMeshCase : changeMeshCases)
            {
                // The weapon defence row stands for the planet modules as a group: any type that
                // answers the planet module interface is expected to have that accessor. The other
                // rows match their one type.
                if (changeMeshCase.type == type || (changeMeshCase.type == EntityType::PlanetModuleWeaponDefense &&
                                                    made.pEntity->GetIPlanetModulePtr() != nullptr))
                {
                    expectedChangeMesh = changeMeshCase.changeMeshAccessor;
                }
            }
            for (const Case& changeMeshCase : changeMeshCases)
            {
                // The null test comes first because a std::string must not be built from a null
                // pointer. For Frigate the four rows expect 0, 1, 0, 0; for a type that matches no
                // row they all expect 0.
                const bool isExpected = expectedChangeMesh != nullptr &&
                                        std::string(expectedChangeMesh) == changeMeshCase.changeMeshAccessor;
                EXPECT_EQ(answering.count(changeMeshCase.changeMeshAccessor), isExpected ? 1u : 0u)
                    << changeMeshCase.changeMeshAccessor;
            }
        });
}

TEST(EntityTest, SavedEntityLoadsIntoAFreshOneWithTheSameCheckSum)
{
    Testing::TemporaryFolder folder;
    ForEachSupportedType(
        [&](EntityType::Enum type)
        {
            MadeEntity saved(type);
            // Made from the same definition as the saved entity, so the two differ only in state
            // and one can load what the other wrote.
            const std::unique_ptr<Entity> pLoaded(EntitySystem::CreateRefEntity(*saved.pDef));
            const bool isOwnable = saved.pEntity->GetIPlayerOwnedPtr() != nullptr;
            if (isOwnable)
            {
                // Gives the saved entity an owner that a fresh one does not have. If both were in
                // their initial state, a Load that did nothing would pass.
                saved.pEntity->GetIPlayerOwnedPtr()->SetPlayerIndex(4, true);
            }
            const ICheckSum* const pSavedSum = saved.pEntity->GetICheckSumPtr();
            const ICheckSum* const pLoadedSum = pLoaded->GetICheckSumPtr();
            if (isOwnable && pSavedSum != nullptr)
            {
                // Confirms that the owner is part of the checksum, so that equal sums after
                // loading mean something.
                EXPECT_NE(pSavedSum->GetCheckSum(), pLoadedSum->GetCheckSum());
            }

            // Both formats go through the same path, the second file replacing the first. The same
            // entity is loaded each time, so the binary round loads over state from the text
            // round.
            for (const int kind : {FileArchiveSystem::KIND_TEXT, FileArchiveSystem::KIND_BINARY})
            {
                const std::wstring path = Testing::ToWide(folder.GetPath() + "/entity.save");
                // Bit-exact, as saves are written: a float must come back with every bit.
                FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForWrite(path.c_str(), kind, true);
                saved.pEntity->GetIArchivePtr()->Save(*pArchive);
                // A marker right behind the entity's data. If Load read too little or too much,
                // the read position would be off and the marker would not come back as 77.
                pArchive->WriteInt(L"after", 77);
                // The file has to be closed before it is opened again for reading, so that
                // everything written is in it.
                g_Core.GetFileArchiveSystem().CloseArchive(pArchive);

                pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path.c_str(), true);
                // Starts at a value other than the marker, so a read that leaves the variable
                // untouched fails the check.
                int after = 0;
                // Entities load inside a load window, where the references they hold are resolved.
                EntityArchive::BeginLoad();
                pLoaded->GetIArchivePtr()->Load(*pArchive);
                // Has to come after Load, which collects the references to resolve, and before
                // EndLoad closes the window.
                EntityArchive::ResolveFixups(nullptr);
                EntityArchive::EndLoad();
                pArchive->ReadInt(L"after", after);
                g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
                EXPECT_EQ(after, 77) << "the entity read what it wrote, no more and no less";
                if (isOwnable)
                {
                    EXPECT_EQ(pLoaded->GetIPlayerOwnedPtr()->GetPlayerIndex(), 4);
                }
                if (pSavedSum != nullptr)
                {
                    // Must hold for both formats: a value that the checksum covers but that Save
                    // or Load leaves out would make the sums differ.
                    EXPECT_EQ(pLoadedSum->GetCheckSum(), pSavedSum->GetCheckSum());
                }
            }
        });
}

TEST(EntityTest, TypesWithoutClassesMakeNoDefinition)
{
    // Two real types that have no classes and the two values that are no types at all, Invalid and
    // Count. All four must be turned away by the same check.
    for (const EntityType::Enum type : {EntityType::PlanetModuleSpaceMine, EntityType::PlanetModuleUserAbilityModule,
                                        EntityType::Invalid, EntityType::Count})
    {
        // Made inside the loop, so that each type is seen to cause exactly one report of its own.
        Testing::ExpectedReports reports;
        EXPECT_EQ(EntitySystem::CreateEntityDef(type, EntityDefName(L"Nothing")), nullptr);
        EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"hasClasses"});
    }
}

} // namespace

} // namespace Yarv
