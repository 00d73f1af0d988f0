/*
 * Builds small trees of entities in one galaxy, carries them through a save and a load into a
 * second one, and compares the links from both ends. The first test copies the tree unchanged; the
 * second edits the saved text on the way, so that parents and children contradict each other, and
 * checks which side the load believes. An entity and its copy are different objects, so they are
 * matched by entity ID.
 */
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Support/EntityArchive.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace Yarv
{
namespace
{

class EntityTreeLinksTest : public Testing::GravityWellTest
{
protected:
    static uint32_t SumOf(const Entity* pEntity) { return pEntity->GetICheckSumPtr()->GetCheckSum(); }
};

// Every type that hangs in the tree keeps its place through a save: the parent it names and, for a
// parent, the children it lists come back, and its checksum counts them where the type sums them.
TEST_F(EntityTreeLinksTest, EveryTreeTypeSavesLoadsAndSumsItsLinks)
{
    struct Case
    {
        const wchar_t* defName;
        // Checked in both directions: where it is false, linking must leave the sum exactly as it
        // was.
        bool isSummed; // the type's checksum changes with its links
    };
    const Case cases[] = {
        {L"TestCapitalShip", true}, {L"TestFrigate", true},  {L"TestSquad", true},     {L"TestFighter", true},
        {L"TestSpaceMine", true},   {L"TestShell", true},    {L"TestDebris", true},    {L"TestEntryVehicle", true},
        {L"TestModule", true},      {L"TestAsteroid", true}, {L"TestStarBase", false},
    };
    Entity* pStar = CreateStar();
    // These three lists run parallel to cases: index i is the same row in each of them.
    std::vector<Entity*> entities;
    std::vector<Entity*> children;
    std::vector<uint32_t> sums;
    for (const Case& c : cases)
    {
        Entity* pEntity = m_Galaxy.CreateEntity(EntityDefName(c.defName));
        ASSERT_NE(pEntity, nullptr);
        // Taken before either link exists, so a difference further down can come only from the
        // parent and the child.
        const uint32_t unlinkedSum = SumOf(pEntity);
        pEntity->GetIChildPtr()->SetParent(pStar);
        // Stays null for a type that cannot have children, and is still pushed below so that the
        // indexes keep in step.
        Entity* pChild = nullptr;
        if (pEntity->GetIParentPtr() != nullptr)
        {
            pChild = m_Galaxy.CreateEntity(EntityDefName(L"TestFighter"));
            pChild->GetIChildPtr()->SetParent(pEntity);
        }
        EXPECT_EQ(SumOf(pEntity) != unlinkedSum, c.isSummed) << Testing::ToNarrow(c.defName);
        entities.push_back(pEntity);
        children.push_back(pChild);
        // Taken with both links in place; the copy must reach the same sum after the load.
        sums.push_back(SumOf(pEntity));
    }

    CopyGalaxy();
    EXPECT_EQ(m_OtherGalaxy.GetCheckSum(true), m_Galaxy.GetCheckSum(true));
    Entity* pStarCopy = m_OtherGalaxy.GetEntityByID(pStar->GetEntityID());
    ASSERT_NE(pStarCopy, nullptr);
    // Eleven, one for each row: the fighters added below hang under their own parents and must not
    // appear in the star's list.
    EXPECT_EQ(pStarCopy->GetIParentPtr()->GetChildren().Size(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < entities.size(); ++i)
    {
        SCOPED_TRACE(Testing::ToNarrow(cases[i].defName));
        const Entity* pCopy = m_OtherGalaxy.GetEntityByID(entities[i]->GetEntityID());
        ASSERT_NE(pCopy, nullptr);
        EXPECT_EQ(pCopy->GetIChildPtr()->GetParent(), pStarCopy);
        EXPECT_EQ(SumOf(pCopy), sums[i]);
        if (children[i] != nullptr)
        {
            const Entity* pChildCopy = m_OtherGalaxy.GetEntityByID(children[i]->GetEntityID());
            // Compares the whole list, so an extra or repeated child fails as well as a missing
            // one.
            EXPECT_EQ(Items(pCopy->GetIParentPtr()->GetChildren()),
                      (std::vector<Entity*>{const_cast<Entity*>(pChildCopy)}));
            EXPECT_EQ(pChildCopy->GetIChildPtr()->GetParent(), pCopy);
        }
    }

    // Fighters, modules and entry vehicles are released by their squads, planets and planets, which
    // this tree does not have.
    for (Galaxy* pGalaxy : {&m_Galaxy, &m_OtherGalaxy})
    {
        for (size_t i = 0; i < entities.size(); ++i)
        {
            for (Entity* pEntity : {entities[i], children[i]})
            {
                if (pEntity != nullptr)
                {
                    pGalaxy->ReleaseEntity(pGalaxy->GetEntityByID(pEntity->GetEntityID()));
                }
            }
        }
        pGalaxy->FlushReleasedEntities();
    }
}

// A damaged save may list a child twice, as living and dead, not at all, or under a parent it does
// not name. After the load each link agrees with its other end, and the tree releases cleanly.
TEST_F(EntityTreeLinksTest, ALoadedTreeRepairsLinksThatDisagree)
{
    Entity* pStar = CreateStar();
    Entity* pOtherStar = CreateStar(Vector3(1000.0f, 0.0f, 0.0f));
    Entity* pTwice = m_Galaxy.CreateEntity(EntityDefName(L"TestSpaceMine")); // listed twice and as dead
    Entity* pOrphan = m_Galaxy.CreateEntity(EntityDefName(L"TestShell"));    // listed, names no parent
    Entity* pUnlisted = m_Galaxy.CreateEntity(EntityDefName(L"TestDebris")); // names the star, not listed
    Entity* pOther = m_Galaxy.CreateEntity(EntityDefName(L"TestSpaceMine")); // listed by both stars
    // The order counts: the edit below looks for these three ids in the star's saved list in just
    // this sequence.
    for (Entity* pChild : {pTwice, pOrphan, pUnlisted})
    {
        pChild->GetIChildPtr()->SetParent(pStar);
    }
    pOther->GetIChildPtr()->SetParent(pOtherStar);

    const auto id = [](const Entity* pEntity) { return std::to_string(pEntity->GetEntityID()); };
    // Changes the first match only. The assertion returns from this lambda alone, so a text that
    // is not found fails the test but does not stop the caller.
    const auto replaceOnce = [](std::string& text, const std::string& from, const std::string& to)
    {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    CopyGalaxy(
        [&](std::string& text)
        {
            const std::string listed =
                "numChildren 3\r\nid " + id(pTwice) + "\r\nid " + id(pOrphan) + "\r\nid " + id(pUnlisted) + "\r\n";
            const size_t at = text.find(listed);
            ASSERT_NE(at, std::string::npos);
            // Searched from the star's child list onwards, so the dead list found is the one that
            // follows it and not one of an earlier entity.
            const size_t dead = text.find("numDeadChildren 0\r\n", at);
            ASSERT_NE(dead, std::string::npos);
            // The 19 characters are "numDeadChildren 0" and its line end. This later passage is
            // replaced before the child list, since a change of length at the earlier position
            // would make the dead offset stale.
            text.replace(dead, 19, "numDeadChildren 1\r\nid " + id(pTwice) + "\r\n");
            // pTwice now appears twice, pOther is added although it names the other star, and
            // pUnlisted is dropped although it still names this one.
            text.replace(at, listed.size(),
                         "numChildren 4\r\nid " + id(pTwice) + "\r\nid " + id(pTwice) + "\r\nid " + id(pOrphan) +
                             "\r\nid " + id(pOther) + "\r\n");
            // The marker pins down the orphan's own block: its siblings have an identical parent
            // line, so a search from the start of the text could hit the wrong one.
            replaceOnce(text, "entityID " + id(pOrphan) + "\r\n", "entityID " + id(pOrphan) + "\r\n" + "@orphan@");
            const size_t orphan = text.find("@orphan@");
            const std::string parentLine = "parent " + id(pStar) + "\r\n";
            const size_t parent = text.find(parentLine, orphan);
            ASSERT_NE(parent, std::string::npos);
            text.replace(parent, parentLine.size(), "parent -1\r\n");
            // Takes out the 8 characters of the marker before the text is loaded. Its offset still
            // holds, because the parent line that was changed lies after it.
            text.erase(orphan, 8);
        });

    const auto copyOf = [this](const Entity* pEntity) { return m_OtherGalaxy.GetEntityByID(pEntity->GetEntityID()); };
    const IParent& star = *copyOf(pStar)->GetIParentPtr();
    // The repeated entry is kept once, and pOther is left out because it names the other star,
    // which lists it too.
    EXPECT_EQ(Items(star.GetChildren()), (std::vector<Entity*>{copyOf(pTwice), copyOf(pOrphan)}));
    // An entity listed as both living and dead stays among the living only.
    EXPECT_EQ(star.GetDeadChildren().Size(), 0);
    EXPECT_EQ(copyOf(pTwice)->GetIChildPtr()->GetParent(), copyOf(pStar));
    // Being listed is enough for a child that names no parent: it takes the star that lists it.
    EXPECT_EQ(copyOf(pOrphan)->GetIChildPtr()->GetParent(), copyOf(pStar));
    // Naming a parent is not enough: with no list holding it, the child ends up without one.
    EXPECT_EQ(copyOf(pUnlisted)->GetIChildPtr()->GetParent(), nullptr);
    EXPECT_EQ(copyOf(pOther)->GetIChildPtr()->GetParent(), copyOf(pOtherStar));
    EXPECT_EQ(Items(copyOf(pOtherStar)->GetIParentPtr()->GetChildren()), (std::vector<Entity*>{copyOf(pOther)}));

    // The ids outlive the first galaxy's entities.
    std::vector<int> ids;
    // The children come before the stars, so each is released ahead of its parent.
    for (const Entity* pEntity : {pTwice, pOrphan, pUnlisted, pOther, pStar, pOtherStar})
    {
        ids.push_back(pEntity->GetEntityID());
    }
    for (Galaxy* pGalaxy : {&m_Galaxy, &m_OtherGalaxy})
    {
        for (const int entityID : ids)
        {
            pGalaxy->ReleaseEntity(pGalaxy->GetEntityByID(entityID));
        }
        pGalaxy->FlushReleasedEntities();
    }
}

} // namespace
} // namespace Yarv
