/*
 * Fills the achievement thresholds, race names and display texts from a data file. LoadFile looks
 * the file up and hands the object to the archive system for reading; Load then takes the keys one
 * by one and ends with the nested uiInfo block, which reads one sub-block per achievement. Data
 * flows only from file to memory, so the Save overrides write nothing and assert.
 */
#include "Kt/Core/AchievementsDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveFields.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"

namespace Yarv
{

void AchievementsDef::AchievementsUIInfo::Load(Archive& archive)
{
    ArchiveFields fields(archive, false);
    fields.Text(L"name", name);
    fields.Text(L"desc", desc);
    fields.Text(L"icon", icon);
}

void AchievementsDef::AchievementsUIInfo::Save(Archive&) const
{
    ASSERT(false);
}

void AchievementsDef::AchievementsUIInfoArray::Load(Archive& archive)
{
    // Stops once the archive has failed: if the block of type 3 fails, types 4 and up are not read
    // and keep their earlier contents.
    for (int type = 0; type < AchievementType::Count && !archive.HasFailed(); ++type)
    {
        // The label comes from ToString, so changing an achievement's text there also changes the
        // key expected in the data file.
        archive.ReadBlock(AchievementType::ToString(static_cast<AchievementType::Enum>(type)), m_Infos[type]);
    }
}

void AchievementsDef::AchievementsUIInfoArray::Save(Archive&) const
{
    ASSERT(false);
}

bool AchievementsDef::LoadFile()
{
    DataFileSystem::Path path;
    // A failed lookup returns before any member is touched, so squadsBuilt, for example, stays at
    // 2147483647.
    if (!g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, FILE_NAME, false))
    {
        return false;
    }
    return g_Core.GetFileArchiveSystem().ReadArchivable(path, *this);
}

void AchievementsDef::Load(Archive& archive)
{
    ArchiveFields fields(archive, false);
    fields.Line(L"techName", techName);
    fields.Line(L"psiName", psiName);
    fields.Line(L"phaseName", phaseName);
    fields.Line(L"pirateBaseName", pirateBaseName);
    fields.Int(L"squadsBuilt", squadsBuilt);
    fields.Int(L"questsCompleted", questsCompleted);
    fields.Float(L"giveAmountCredits", giveAmountCredits);
    fields.Float(L"giveAmountMetal", giveAmountMetal);
    fields.Float(L"giveAmountCrystal", giveAmountCrystal);
    fields.Float(L"population", population);
    fields.Float(L"taxIncome", taxIncome);
    fields.Float(L"tradeIncome", tradeIncome);
    fields.Float(L"metalIncome", metalIncome);
    fields.Float(L"crystalIncome", crystalIncome);
    fields.Float(L"refineryIncome", refineryIncome);
    // Stored as read, without scaling: a quarter of the culture is 0.25, not 25.
    fields.Float(L"galaxyCulturePerc", galaxyCulturePerc);
    fields.Float(L"planetBombingDamage", planetBombingDamage);
    fields.Int(L"frigatesKilled", frigatesKilled);
    fields.Int(L"capitalShipsKilled", capitalShipsKilled);
    fields.Int(L"modulesKilled", modulesKilled);
    fields.Int(L"fightersKilled", fightersKilled);
    fields.Int(L"piratesKilled", piratesKilled);
    // These three counts are read here, although the class declares them after planetsColonized.
    fields.Int(L"tradeShipsKilled", tradeShipsKilled);
    fields.Int(L"refineryShipsKilled", refineryShipsKilled);
    fields.Int(L"moduleConstructorShipsKilled", moduleConstructorShipsKilled);
    fields.Float(L"metalBought", metalBought);
    fields.Float(L"metalSoldToMarket", metalSoldToMarket);
    fields.Float(L"crystalBought", crystalBought);
    fields.Float(L"crystalSoldToMarket", crystalSoldToMarket);
    fields.Float(L"creditsFromSellingToPlayers", creditsFromSellingToPlayers);
    fields.Float(L"bountyIncreased", bountyIncreased);
    fields.Int(L"planetsColonized", planetsColonized);
    fields.Block(L"uiInfo", uiInfo);
}

void AchievementsDef::Save(Archive&) const
{
    ASSERT(false);
}

} // namespace Yarv
