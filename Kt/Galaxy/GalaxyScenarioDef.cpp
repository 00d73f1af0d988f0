/*
 * Holds the shared table against which maps are resolved: a map names its stars, planets, items
 * and players by design names, and the lookups here turn those into entity definition names or
 * item templates. LoadFile must run first; it fills the lists through Load and then has Validate
 * report names that lead nowhere. After that the lookups are const linear searches by text in
 * which the first match wins. Two methods, ResolveOrbitBodyType and ChooseMilitiaPlayers, also
 * draw from the caller's random stream, so the order in which they are called affects what a given
 * stream yields.
 */
#include "Kt/Galaxy/GalaxyScenarioDef.h"

#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Kt/Player/PlayerPicturesDef.h"
#include "Kt/Player/PlayerThemesDef.h"

namespace Yarv
{

namespace
{

// Validate and ResolveOrbitBodyType share this test, so a name reported at load time is judged by
// the same rule when a map asks for it. Both parts must hold: a name that is valid in itself but
// has a negative index is still unknown.
bool IsKnownEntityDef(const EntityDefName& name)
{
    return name.IsValid() && name.GetIndex() >= 0;
}

} // namespace

// The entries of orbitBodyTypes are type names, not entity definitions. ResolveOrbitBodyType
// matches them by text against OrbitBodyTypeInfo::typeName at each lookup, so the two lists may be
// read in either order.
void GalaxyScenarioDef::MultipleOrbitBodyTypeInfo::Load(Archive& archive)
{
    archive.ReadString(L"designName", designName.GetText(), GalaxyScenarioText::BUFFER_SIZE);
    archive.ReadString(L"designStringId", designStringId.GetText(), GalaxyScenarioText::BUFFER_SIZE);
    ArchiveArray::Read(archive, L"orbitBodyTypeCount", L"orbitBodyType", orbitBodyTypes);
}

void GalaxyScenarioDef::MultipleOrbitBodyTypeInfo::Save(Archive& archive) const
{
    archive.WriteString(L"designName", designName.GetText(), GalaxyScenarioText::BUFFER_SIZE);
    archive.WriteString(L"designStringId", designStringId.GetText(), GalaxyScenarioText::BUFFER_SIZE);
    ArchiveArray::Write(archive, L"orbitBodyTypeCount", L"orbitBodyType", orbitBodyTypes);
}

void GalaxyScenarioDef::OrbitBodyTypeInfo::Load(Archive& archive)
{
    archive.ReadString(L"typeName", typeName.GetText(), GalaxyScenarioText::BUFFER_SIZE);
    // Read as a single line, unlike the texts around it; Save writes it with the matching call,
    // and the two must change together.
    archive.ReadSingleLine(L"entityDefName", entityDefName);
    archive.ReadString(L"defaultTemplateName", defaultTemplateName.GetText(), GalaxyScenarioText::BUFFER_SIZE);
}

void GalaxyScenarioDef::OrbitBodyTypeInfo::Save(Archive& archive) const
{
    archive.WriteString(L"typeName", typeName.GetText(), GalaxyScenarioText::BUFFER_SIZE);
    archive.WriteSingleLine(L"entityDefName", entityDefName);
    archive.WriteString(L"defaultTemplateName", defaultTemplateName.GetText(), GalaxyScenarioText::BUFFER_SIZE);
}

void GalaxyScenarioDef::SingleEntityTypeInfo::Load(Archive& archive)
{
    archive.ReadString(L"designName", designName.GetText(), GalaxyScenarioText::BUFFER_SIZE);
    archive.ReadSingleLine(L"entityDefName", entityDefName);
}

void GalaxyScenarioDef::SingleEntityTypeInfo::Save(Archive& archive) const
{
    archive.WriteString(L"designName", designName.GetText(), GalaxyScenarioText::BUFFER_SIZE);
    archive.WriteSingleLine(L"entityDefName", entityDefName);
}

// Answers true only when the file was found, opened and read to the end without failure. A file
// that is missing or can't be opened gives false without a report and leaves the members as they
// were, while a damaged one is reported and resets them. Names that Validate finds wrong don't
// change the answer.
bool GalaxyScenarioDef::LoadFile()
{
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, L"GameInfo", FILE_NAME, false))
    {
        // When the search finds nothing, the bare file name is tried as a path, and the existence
        // test below decides for both cases.
        path = FILE_NAME;
    }
    if (!FileSystem::DoesFileExist(path))
    {
        return false;
    }
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path, false);
    if (pArchive == nullptr)
    {
        return false;
    }
    // Reads straight into the members, so a failure part way leaves some lists new and others old
    // or empty; that is why the failure branch assigns a default object over everything.
    Load(*pArchive);
    // Taken before the close, since pArchive must not be used once it has been handed back.
    const bool hasFailed = pArchive->HasFailed();
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    if (hasFailed)
    {
        // A damaged definition is not used in part: every map would resolve against a guess.
        Report::ErrorBox(L"GalaxyScenarioDef Error: '%s' is damaged and is not used.\n", path.GetText());
        *this = GalaxyScenarioDef();
        return false;
    }
    Validate();
    return true;
}

// Save writes the same keys in the same order. A member added to one needs its twin in the other,
// or it is lost when the file is written and read again.
void GalaxyScenarioDef::Load(Archive& archive)
{
    ArchiveArray::Read(archive, L"starTypeCount", L"starType", starTypes);
    ArchiveArray::Read(archive, L"planetTypeCount", L"planetType", planetTypes);
    ArchiveArray::Read(archive, L"orbitBodyTypeCount", L"orbitBodyType", orbitBodyTypes);
    ArchiveArray::Read(archive, L"planetItemTypeCount", L"planetItemType", planetItemTypes);
    ArchiveArray::Read(archive, L"playerTypeCount", L"playerType", playerTypes);
    ArchiveArray::Read(archive, L"planetItemsTemplateCount", L"planetItemsTemplate", planetItemsTemplates);
    // From here on the count key of a list is the plain list name, without the Count ending used
    // above. Both player lists share the element key "player" and differ only in their count key.
    ArchiveArray::Read(archive, L"validPictureGroups", L"pictureGroup", validPictureGroups);
    ArchiveArray::Read(archive, L"validThemeGroups", L"themeGroup", validThemeGroups);
    ArchiveArray::Read(archive, L"autoAddPlayers", L"player", autoAddPlayers);
    // The spelling of this key is part of the file format and must stay the same here and in Save.
    archive.ReadInt(L"autoAddMiltiaPlayerCountPerGalaxy", autoAddMiltiaPlayerCountPerGalaxy);
    ArchiveArray::Read(archive, L"autoAddMilitiaPlayers", L"player", autoAddMilitiaPlayers);
}

void GalaxyScenarioDef::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"starTypeCount", L"starType", starTypes);
    ArchiveArray::Write(archive, L"planetTypeCount", L"planetType", planetTypes);
    ArchiveArray::Write(archive, L"orbitBodyTypeCount", L"orbitBodyType", orbitBodyTypes);
    ArchiveArray::Write(archive, L"planetItemTypeCount", L"planetItemType", planetItemTypes);
    ArchiveArray::Write(archive, L"playerTypeCount", L"playerType", playerTypes);
    ArchiveArray::Write(archive, L"planetItemsTemplateCount", L"planetItemsTemplate", planetItemsTemplates);
    ArchiveArray::Write(archive, L"validPictureGroups", L"pictureGroup", validPictureGroups);
    ArchiveArray::Write(archive, L"validThemeGroups", L"themeGroup", validThemeGroups);
    ArchiveArray::Write(archive, L"autoAddPlayers", L"player", autoAddPlayers);
    archive.WriteInt(L"autoAddMiltiaPlayerCountPerGalaxy", autoAddMiltiaPlayerCountPerGalaxy);
    ArchiveArray::Write(archive, L"autoAddMilitiaPlayers", L"player", autoAddMilitiaPlayers);
}

// Only reports: a bad entry stays in its list, and each one raises its own box. Type names listed
// inside a star or planet design are not looked up here but in ResolveOrbitBodyType, when one of
// them is drawn.
void GalaxyScenarioDef::Validate() const
{
    for (const OrbitBodyTypeInfo* pInfo = orbitBodyTypes.ConstBegin(); pInfo != orbitBodyTypes.ConstEnd(); ++pInfo)
    {
        if (!IsKnownEntityDef(pInfo->entityDefName))
        {
            Report::ErrorBox(L"GalaxyScenarioDef Error: Invalid EntityDefName(%s) found for '%s'.\n",
                             pInfo->entityDefName.GetText(), pInfo->typeName.GetText());
        }
    }
    // Items and players share one entry type, so a single loop serves both; orbit bodies have
    // their own loop because their label is typeName rather than designName.
    const DynamicVector<SingleEntityTypeInfo, 1>* const singleLists[] = {&planetItemTypes, &playerTypes};
    for (const DynamicVector<SingleEntityTypeInfo, 1>* pList : singleLists)
    {
        for (const SingleEntityTypeInfo* pInfo = pList->ConstBegin(); pInfo != pList->ConstEnd(); ++pInfo)
        {
            if (!IsKnownEntityDef(pInfo->entityDefName))
            {
                Report::ErrorBox(L"GalaxyScenarioDef Error: Invalid EntityDefName(%s) found for '%s'.\n",
                                 pInfo->entityDefName.GetText(), pInfo->designName.GetText());
            }
        }
    }
    // Without loaded themes and pictures (a tool that reads no window data) there is nothing to
    // check the names against.
    if (const PlayerPicturesDef* pPictures = PlayerPicturesDef::GetActive())
    {
        for (const GalaxyScenarioText* pName = validPictureGroups.ConstBegin(); pName != validPictureGroups.ConstEnd();
             ++pName)
        {
            if (pPictures->FindGroupIndex(pName->GetText()) < 0)
            {
                Report::ErrorBox(L"GalaxyScenarioDef Error: Invalid PictureGroupName(%s) found.\n", pName->GetText());
            }
        }
    }
    if (const PlayerThemesDef* pThemes = PlayerThemesDef::GetActive())
    {
        for (const GalaxyScenarioText* pName = validThemeGroups.ConstBegin(); pName != validThemeGroups.ConstEnd();
             ++pName)
        {
            if (pThemes->FindGroupIndex(pName->GetText()) < 0)
            {
                Report::ErrorBox(L"GalaxyScenarioDef Error: Invalid ThemeGroupName(%s) found.\n", pName->GetText());
            }
        }
    }
}

// Works in two steps: the design name selects an entry of designs, and a random pick among its
// type names is then looked up in orbitBodyTypes. With three type names the draw runs from 0 to 2,
// and a 1 takes the second. If either step finds nothing, the result stays a default name, which
// is reported and still returned, so callers must cope with an unknown definition.
EntityDefName GalaxyScenarioDef::ResolveOrbitBodyType(const wchar_t* designName, RandomStream& stream,
                                                      const TypeDesigns& designs) const
{
    EntityDefName result;
    for (const MultipleOrbitBodyTypeInfo* pDesign = designs.ConstBegin(); pDesign != designs.ConstEnd(); ++pDesign)
    {
        if (!String::IsEqual(pDesign->designName, designName))
        {
            continue;
        }
        const int typeIndex = stream.GetInt(0, pDesign->orbitBodyTypes.Size() - 1);
        // For a design without type names the draw is asked for 0 to -1; whatever comes back fails
        // this test, so the list is never indexed while empty.
        if (typeIndex >= 0 && typeIndex < pDesign->orbitBodyTypes.Size())
        {
            const wchar_t* const typeName = pDesign->orbitBodyTypes[typeIndex].GetText();
            for (const OrbitBodyTypeInfo* pType = orbitBodyTypes.ConstBegin(); pType != orbitBodyTypes.ConstEnd();
                 ++pType)
            {
                if (String::IsEqual(pType->typeName, typeName))
                {
                    result = pType->entityDefName;
                    break;
                }
            }
        }
        // Ends the search even if the drawn type was not found, so a later design of the same name
        // is never tried and at most one draw is made per call.
        break;
    }
    if (!IsKnownEntityDef(result))
    {
        Report::ErrorBox(L"GalaxyScenario type name is not valid. The EntityDefName is not available. "
                         L"TypeName:'%s' -> EntityDefName:'%s'.\n",
                         designName, result.GetText());
    }
    return result;
}

// Pass null for pEntityDefName to ask only whether the type exists. When it doesn't, the caller's
// variable is left untouched.
bool GalaxyScenarioDef::FindPlayerType(const wchar_t* designName, EntityDefName* pEntityDefName) const
{
    for (const SingleEntityTypeInfo* pInfo = playerTypes.ConstBegin(); pInfo != playerTypes.ConstEnd(); ++pInfo)
    {
        if (String::IsEqual(pInfo->designName, designName))
        {
            if (pEntityDefName != nullptr)
            {
                *pEntityDefName = pInfo->entityDefName;
            }
            return true;
        }
    }
    return false;
}

// Answers null for an unknown item, so the result must be tested before it is used as text.
const wchar_t* GalaxyScenarioDef::FindPlanetItemType(const wchar_t* designName) const
{
    for (const SingleEntityTypeInfo* pInfo = planetItemTypes.ConstBegin(); pInfo != planetItemTypes.ConstEnd(); ++pInfo)
    {
        if (String::IsEqual(pInfo->designName, designName))
        {
            return pInfo->entityDefName.GetText();
        }
    }
    return nullptr;
}

// Searches backwards, from entity definition to orbit body type. If several types share one
// definition, the template of the first listed is given; null means that no type uses it.
const wchar_t* GalaxyScenarioDef::GetDefaultTemplateName(const EntityDefName& entityDefName) const
{
    for (const OrbitBodyTypeInfo* pInfo = orbitBodyTypes.ConstBegin(); pInfo != orbitBodyTypes.ConstEnd(); ++pInfo)
    {
        if (pInfo->entityDefName == entityDefName)
        {
            return pInfo->defaultTemplateName.GetText();
        }
    }
    return nullptr;
}

// The pointer leads into planetItemsTemplates itself, so it holds only until that list is changed
// or loaded again. Null means no template has this name.
const GalaxyScenarioPlanetItemsTemplate* GalaxyScenarioDef::FindTemplate(const wchar_t* templateName) const
{
    for (const GalaxyScenarioPlanetItemsTemplate* pTemplate = planetItemsTemplates.ConstBegin();
         pTemplate != planetItemsTemplates.ConstEnd(); ++pTemplate)
    {
        if (String::IsEqual(pTemplate->templateName, templateName))
        {
            return pTemplate;
        }
    }
    return nullptr;
}

// Shuffles the indices of the whole militia list and takes the first few, so no entry is chosen
// twice. With three entries and a count of two, picks of k = 1, 1, 0 give the order 1, 2, 0, and
// entries 1 and 2 are returned.
GalaxyScenarioPlayerVector GalaxyScenarioDef::ChooseMilitiaPlayers(RandomStream& stream) const
{
    const int count = autoAddMilitiaPlayers.Size();
    DynamicVector<int, 1> remaining;
    DynamicVector<int, 1> order;
    for (int i = 0; i < count; ++i)
    {
        remaining.PushBack(i);
    }
    // Runs until every index is placed, even when fewer are wanted. The number of draws thus
    // depends on the list's length and not on the configured count, and changing that count
    // doesn't shift what later users of the stream get.
    while (remaining.Size() > 0)
    {
        const int k = stream.GetInt(0, remaining.Size() - 1);
        order.PushBack(remaining[k]);
        remaining.Erase(remaining.Begin() + k);
    }
    GalaxyScenarioPlayerVector chosen;
    // The data never asks for more militia than it lists; more would only repeat nobody.
    for (int i = 0; i < autoAddMiltiaPlayerCountPerGalaxy && i < order.Size(); ++i)
    {
        chosen.PushBack(autoAddMilitiaPlayers[order[i]]);
    }
    return chosen;
}

} // namespace Yarv
