/*
 * Fills a race's data, saves it as text, loads that text into a fresh object and saves again,
 * expecting the same characters; then loads a hand-written list with more entries than fit.
 * Comparing whole texts covers each key that Save writes without naming it, and a few direct
 * checks cover what the text can't show. Both tests go through Testing::ArchiveFile, which has to
 * be closed before its body is taken.
 */
#include "Kt/Player/PlayerDataDef.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;

// Closing comes before GetBody, so the returned text is the finished archive.
std::string WriteText(const PlayerDataDef& data)
{
    Testing::ArchiveFile file;
    data.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    file.Close();
    return file.GetBody();
}

// A race's data written and read again is the same file, key for key.
TEST(PlayerDataDefTest, WritingAndReadingAgainKeepsEveryKeyInItsOrder)
{
    PlayerDataDef data;
    // One value is changed in many sections, in lists, indexed arrays and plain fields alike. A
    // section that Load skipped would then differ in the second text, while untouched defaults
    // would look the same either way.
    data.debrisData.largeMeshNames.PushBack(L"Debris_Large0");
    data.hyperspaceData.baseHyperspaceSpeed = 2600.0f;
    data.hyperspaceData.exitEffectSoundID = L"Sound_Exit";
    data.shieldData.shieldColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
    data.gameEventData.sounds[GameEventType::MissionDiscovered] = L"Sound_Mission";
    data.planetElevatorData.meshNames[6] = L"Elevator_Production";
    data.musicThemeData.scareThemes.PushBack(L"Music_Battle");
    // The last slot is filled because a loop that stops one short would lose exactly this one.
    data.hudSkinData.brushes[PlayerDataDef::HUD_SKIN_BRUSH_COUNT - 1] = L"HUD_Slower";
    data.researchScreenData.fields[ResearchField::Fleet].blocks.PushBackDefault()->title = L"IDS_FLEET";
    data.researchScreenData.shipSlotLevelPictures[8] = L"Slots8";
    data.gameOverWindowData.hasLostDiplomaticPhraseStringId = L"IDS_LOST";
    data.aiNameData.names.PushBack(L"Warden Orsk");
    const std::string written = WriteText(data);

    // The key names the design fixes, at the ends of their tables.
    for (const char* key : {"GameEventSound:AllianceCeaseFireBroken", "GameEventSound:MissionDiscovered",
                            "elevatorMeshName:ProductionCenter", "\tBandbox ", "AllianceHUDIconMetalCrystlPact",
                            "UserActionIconDecreaseGameSpeed", "\tFleet\r\n", "shipSlotLevelPicture-8"})
    {
        EXPECT_NE(written.find(key), std::string::npos) << key;
    }
    // This is a plain substring search, so the word may not appear even inside a longer key.
    EXPECT_EQ(written.find("PactBonus"), std::string::npos);

    Testing::ArchiveFile file;
    file.SetBody(written);
    PlayerDataDef read;
    // Cleared first, so that the true expected below can come from Load alone, whatever the
    // default is.
    read.researchScreenData.shouldRefreshResearchScreen = false;
    FileArchive* pArchive = file.OpenForRead();
    ASSERT_NE(pArchive, nullptr);
    read.Load(*pArchive);
    EXPECT_FALSE(pArchive->HasFailed());
    file.Close();
    EXPECT_EQ(WriteText(read), written);
    EXPECT_TRUE(read.researchScreenData.shouldRefreshResearchScreen);
    EXPECT_EQ(read.aiNameData.names.Size(), 1);
}

// Twelve large debris meshes keep the first ten, say so once, and the small list after them is
// still read in step.
TEST(PlayerDataDefTest, AListLongerThanItsRoomKeepsItsFirstEntriesAndTheRestInStep)
{
    // The count is two above the limit of 10. Both lists use the key randomMeshName, so if the
    // loader left Large10 and Large11 unread, they would stand where numRandomMeshNamesSmall is
    // looked for.
    std::string debris = "numRandomMeshNamesLarge 12\n";
    for (int i = 0; i < 12; ++i)
    {
        debris += "randomMeshName \"Large" + std::to_string(i) + "\"\n";
    }
    debris += "numRandomMeshNamesSmall 1\nrandomMeshName \"Small0\"\n";
    Testing::ArchiveFile file;
    file.SetBody(debris);
    PlayerDataDef::DebrisData read;
    ExpectedReports reports;
    FileArchive* pArchive = file.OpenForRead();
    ASSERT_NE(pArchive, nullptr);
    read.Load(*pArchive);
    EXPECT_FALSE(pArchive->HasFailed());
    file.Close();
    // One report covers both dropped entries, and the check above shows that the excess doesn't
    // fail the archive.
    EXPECT_EQ(reports.GetExpressions(),
              std::vector<std::wstring>{L"numRandomMeshNamesLarge exceeds the maximum allowed. 12 requested but only "
                                        L"10 allowed. If a larger number is needed bug a programmer!\r\n"});
    // An ASSERT, because reading index 9 below needs ten entries.
    ASSERT_EQ(read.largeMeshNames.Size(), PlayerDataDef::MAX_DEBRIS_MESH_COUNT);
    EXPECT_EQ(read.largeMeshNames[9], L"Large9");
    ASSERT_EQ(read.smallMeshNames.Size(), 1);
    EXPECT_EQ(read.smallMeshNames[0], L"Small0");
}

} // namespace
} // namespace Yarv
