#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Support/EntityArchive.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

class EntityTreeLinksTest : public Testing::GravityWellTest
{
protected:
    // The galaxy's block written and read into the other galaxy, as a save does.
    void CopyGalaxy()
    {
        m_Galaxy.FlushCreatedEntities();
        const std::wstring path = Testing::ToWide(GetPath("user/tree.txt"));
        FileArchive* pOut =
            g_Core.GetFileArchiveSystem().OpenForWrite(path.c_str(), FileArchiveSystem::KIND_TEXT, true);
        ASSERT_NE(pOut, nullptr);
        m_Galaxy.WriteContents(*pOut);
        g_Core.GetFileArchiveSystem().CloseArchive(pOut);

        m_OtherGalaxy.StartUp();
        FileArchive* pIn = g_Core.GetFileArchiveSystem().OpenForRead(path.c_str(), true);
        ASSERT_NE(pIn, nullptr);
        EntityArchive::BeginLoad();
        EXPECT_TRUE(m_OtherGalaxy.ReadContents(*pIn));
        EntityArchive::ResolveFixups(&m_OtherGalaxy);
        EntityArchive::EndLoad();
        EXPECT_FALSE(pIn->HasFailed());
        g_Core.GetFileArchiveSystem().CloseArchive(pIn);
    }

    static uint32_t SumOf(const Entity* pEntity) { return pEntity->GetICheckSumPtr()->GetCheckSum(); }
};

// Every type that hangs in the tree keeps its place through a save: the parent it names and, for a
// parent, the children it lists come back, and its checksum counts them where the type sums them.
TEST_F(EntityTreeLinksTest, EveryTreeTypeSavesLoadsAndSumsItsLinks)
{
    struct Case
    {
        const wchar_t* defName;
        bool isSummed; // the type's checksum changes with its links
    };
    const Case cases[] = {
        {L"TestCapitalShip", true}, {L"TestFrigate", true},  {L"TestSquad", true},     {L"TestFighter", true},
        {L"TestSpaceMine", true},   {L"TestShell", true},    {L"TestDebris", true},    {L"TestEntryVehicle", true},
        {L"TestModule", true},      {L"TestAsteroid", true}, {L"TestStarBase", false},
    };
    Entity* pStar = CreateStar();
    std::vector<Entity*> entities;
    std::vector<Entity*> children;
    std::vector<uint32_t> sums;
    for (const Case& c : cases)
    {
        Entity* pEntity = m_Galaxy.CreateEntity(EntityDefName(c.defName));
        ASSERT_NE(pEntity, nullptr);
        const uint32_t unlinkedSum = SumOf(pEntity);
        pEntity->GetIChildPtr()->SetParent(pStar);
        Entity* pChild = nullptr;
        if (pEntity->GetIParentPtr() != nullptr)
        {
            pChild = m_Galaxy.CreateEntity(EntityDefName(L"TestFighter"));
            pChild->GetIChildPtr()->SetParent(pEntity);
        }
        EXPECT_EQ(SumOf(pEntity) != unlinkedSum, c.isSummed) << Testing::ToNarrow(c.defName);
        entities.push_back(pEntity);
        children.push_back(pChild);
        sums.push_back(SumOf(pEntity));
    }

    CopyGalaxy();
    EXPECT_EQ(m_OtherGalaxy.GetCheckSum(true), m_Galaxy.GetCheckSum(true));
    Entity* pStarCopy = m_OtherGalaxy.GetEntityByID(pStar->GetEntityID());
    ASSERT_NE(pStarCopy, nullptr);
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

} // namespace
} // namespace Yarv
