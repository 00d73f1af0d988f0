/*
 * Pins the tables behind the research modifier kinds and the way a prerequisite list is loaded.
 * The first test compares enum values, names, display string IDs and multipliers with literals.
 * The second writes a text archive into a temporary folder, closes it, then reads it back through
 * ResearchPrerequisites to see what an overlong list leaves behind.
 */
#include "Kt/Research/ResearchModifierTypes.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;

TEST(ResearchModifierTypesTest, NamesAndTextsOfTheKinds)
{
    const struct
    {
        ResearchFloatModifierType::Enum kind;
        const wchar_t* name;
        // Null marks a kind that has no display text, which the loop checks separately.
        const wchar_t* displayStringID;
    } floats[] = {
        {ResearchFloatModifierType::AllegianceFromCultureMaxPerc, L"AllegianceFromCultureMaxPerc",
         L"IDS_RESEARCHFLOATMODIFIER_ALLEGIANCEFROMCULTUREMAXPERC"},
        {ResearchFloatModifierType::IncomePercLost, L"IncomePercLost", L"IDS_RESEARCHFLOATMODIFIER_INCOMEPERCLOST"},
        {ResearchFloatModifierType::CapitalShipMaxSlotLevel, L"CapitalShipMaxSlotLevel", nullptr},
        {ResearchFloatModifierType::ExtractionRateFromResourceFocus, L"ExtractionRateFromResourceFocus",
         L"IDS_RESEARCHFLOATMODIFIER_EXTRACTIONRATERESOURCEFOCUS"},
        {ResearchFloatModifierType::WeaponRateOfFireAdjustment, L"WeaponRateOfFireAdjustment",
         L"IDS_RESEARCHFLOATMODIFIER_WEAPONRATEOFFIREADJUSTMENT"},
    };
    EXPECT_EQ(ResearchFloatModifierType::Count, 92);
    EXPECT_EQ(ResearchFloatModifierType::IncomePercLost, 37);
    EXPECT_EQ(ResearchFloatModifierType::ShipMaxSlotLevel, 73);
    for (const auto& f : floats)
    {
        EXPECT_STREQ(ResearchFloatModifierType::ToString(f.kind), f.name);
        if (f.displayStringID == nullptr)
        {
            EXPECT_EQ(ResearchFloatModifierType::GetDisplayStringID(f.kind), nullptr);
        }
        else
        {
            EXPECT_STREQ(ResearchFloatModifierType::GetDisplayStringID(f.kind), f.displayStringID);
        }
        // The expectation is worked out from the kind, so a row for another kind where lower is
        // better needs this condition extended.
        EXPECT_EQ(ResearchFloatModifierType::IsHigherBetter(f.kind),
                  f.kind != ResearchFloatModifierType::IncomePercLost);
    }
    EXPECT_EQ(ResearchBoolModifierType::EnumSize, 18);
    EXPECT_STREQ(ResearchBoolModifierType::ToString(ResearchBoolModifierType::UnlockPact), L"UnlockPact");
    EXPECT_STREQ(ResearchPlanetType::ToString(ResearchPlanetType::Uncolonizable), L"Uncolonizable");
    // Must exist before the two out-of-range calls below: each returns null and files one report,
    // which gives the count of 2.
    ExpectedReports outside;
    EXPECT_EQ(ResearchFloatModifierType::ToString(ResearchFloatModifierType::Count), nullptr);
    EXPECT_EQ(ResearchBoolModifierType::ToString(ResearchBoolModifierType::Invalid), nullptr);
    EXPECT_EQ(outside.GetCount(), 2);

    EXPECT_EQ(ModifierToMultiplier(1.0f), 2.0f);
    // A plain 1 + m would give 0 here; the expected 0.5 makes -1 halve a value just as +1 doubles
    // it.
    EXPECT_EQ(ModifierToMultiplier(-1.0f), 0.5f);
    EXPECT_EQ(ModifierToMultiplier(0.0f), 1.0f);
}

TEST(ResearchModifierTypesTest, PrerequisitesKeepTheFirstTwoOfAFile)
{
    // A file as a modder might write it, with one prerequisite too many.
    class ThreePrerequisites : public Archivable
    {
    public:
        // Empty because this class is only ever written; the reading side is
        // ResearchPrerequisites.
        void Load(Archive&) override {}
        void Save(Archive& archive) const override
        {
            archive.WriteInt(L"NumResearchPrerequisites", 3);
            const wchar_t* const subjects[] = {L"ResearchA", L"ResearchB", L"ResearchC"};
            for (int i = 0; i < 3; ++i)
            {
                ResearchPrerequisite prerequisite;
                prerequisite.subject = subjects[i];
                // Levels run 1, 2, 3, so a level read back tells which entry it came from.
                prerequisite.level = i + 1;
                archive.WriteBlock(L"ResearchPrerequisite", prerequisite);
            }
        }
    };
    Testing::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/prerequisites.txt";
    FileArchive* pWriter =
        g_Core.GetFileArchiveSystem().OpenForWrite(Testing::ToWide(path).c_str(), FileArchiveSystem::KIND_TEXT, false);
    pWriter->WriteBlock(L"prerequisites", ThreePrerequisites());
    // Sits behind the overlong block: a reader that left the third prerequisite unread would be
    // out of step here and miss the 5.
    pWriter->WriteInt(L"after", 5);
    // Closed before the same path is opened for reading, so the reader gets the finished file.
    g_Core.GetFileArchiveSystem().CloseArchive(pWriter);

    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(path).c_str(), false);
    ASSERT_NE(pArchive, nullptr);
    ResearchPrerequisites prerequisites;
    pArchive->ReadBlock(L"prerequisites", prerequisites);
    // Starts at 0 so that a failed read cannot pass for the 5 in the file.
    int after = 0;
    pArchive->ReadInt(L"after", after);
    EXPECT_FALSE(pArchive->HasFailed());
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);

    EXPECT_EQ(after, 5);
    // Stops the test here if the size is wrong, since At(1) below needs two entries.
    ASSERT_EQ(prerequisites.Size(), 2);
    EXPECT_STREQ(prerequisites.At(1).subject, L"ResearchB");
    EXPECT_EQ(prerequisites.At(1).level, 2);
    EXPECT_TRUE(prerequisites.Contains(EntityDefName(L"ResearchA")));
    EXPECT_FALSE(prerequisites.Contains(EntityDefName(L"ResearchC")));
}

} // namespace
} // namespace Yarv
