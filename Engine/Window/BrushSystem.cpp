/*
 * Keeps a list of brush sets and finds brushes in it by name. StartUp opens the manifest, adds a
 * set for each listed file it finds and has LoadBrushSet fill it; ShutDown releases the textures
 * and empties the list. Later loads, unloads and reloads change a set in place, so its index
 * stays. Two counters tell holders of brush pointers to look again: start-up, added sets and
 * reloads move both, on-demand loads and unloads just m_AnyChangeCounter.
 */
#include "Engine/Window/BrushSystem.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FileSystem.h"

namespace Yarv
{

BrushSystem::~BrushSystem()
{
    ShutDown();
}

void BrushSystem::StartUp()
{
    m_IsLoaded = true;
    DataFileSystem::Path manifestPath;
    FileArchiveSystem& archives = g_Core.GetFileArchiveSystem();
    if (g_Core.GetDataFileSystem().FindFile(manifestPath, L"", MANIFEST_NAME, false))
    {
        FileArchive* pManifest = archives.OpenForRead(manifestPath, false);
        if (pManifest != nullptr)
        {
            int count = 0;
            pManifest->ReadInt(L"brushFileCount", count);
            if (count < 0 || count > MAX_BRUSH_FILE_COUNT)
            {
                LOG(L"%s: brushFileCount %d is out of range; no brush files are read.\n", manifestPath.GetText(),
                    count);
                count = 0;
            }
            for (int i = 0; i < count && !pManifest->HasFailed(); ++i)
            {
                wchar_t fileName[260];
                fileName[0] = 0;
                pManifest->ReadString(L"brushFile", fileName, 260);
                DataFileSystem::Path path;
                // An entry with no name or no file gets no set, so set indices can fall behind
                // manifest positions: if the second of three files is missing, the third becomes
                // set 1. After a failed read, the loop test ends the loop.
                if (pManifest->HasFailed() || fileName[0] == 0 ||
                    !g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, fileName, false))
                {
                    continue;
                }
                BrushSet& brushSet = m_BrushSets.emplace_back();
                brushSet.fileName = path.GetText();
                LoadBrushSet(brushSet, false);
            }
            if (pManifest->HasFailed())
            {
                LOG(L"%s is damaged; the brush files listed before the damage are read.\n", manifestPath.GetText());
            }
            archives.CloseArchive(pManifest);
        }
    }
    ++m_FullLoadCounter;
    ++m_AnyChangeCounter;
}

void BrushSystem::ShutDown()
{
    for (BrushSet& brushSet : m_BrushSets)
    {
        ReleaseBrushSet(brushSet);
    }
    m_BrushSets.clear();
    // A second call, such as the destructor's after Unload, finds no sets and leaves the counters
    // alone.
    if (m_IsLoaded)
    {
        ++m_FullLoadCounter;
        ++m_AnyChangeCounter;
    }
    m_IsLoaded = false;
}

// The set goes to the end of the list, so in FindBrush a brush of the same name in an earlier set
// hides the one added here.
void BrushSystem::AddBrushSet(const wchar_t* fileName, std::vector<Brush>&& brushes)
{
    BrushSet& brushSet = m_BrushSets.emplace_back();
    brushSet.fileName = fileName;
    brushSet.brushes = std::move(brushes);
    ++m_FullLoadCounter;
    ++m_AnyChangeCounter;
}

// Expects an empty set, since brushes are appended. Without isForced, an on-demand file has just
// its flag read and its set stays empty. A file that cannot be opened also leaves the set empty.
// Moving the counters is left to the callers.
void BrushSystem::LoadBrushSet(BrushSet& brushSet, bool isForced)
{
    ASSERT(brushSet.brushes.size() == 0);
    FileArchiveSystem& archives = g_Core.GetFileArchiveSystem();
    FileArchive* pArchive = archives.OpenForRead(brushSet.fileName, false);
    if (pArchive == nullptr)
    {
        return;
    }
    pArchive->ReadBool(L"onlyLoadOnDemand", brushSet.onlyLoadOnDemand);
    if (!brushSet.onlyLoadOnDemand || isForced)
    {
        int count = 0;
        pArchive->ReadInt(L"brushCount", count);
        if (count < 0 || count > MAX_BRUSH_COUNT)
        {
            LOG(L"%s: brushCount %d is out of range; the file is damaged.\n", brushSet.fileName.GetText(), count);
            count = 0;
        }
        // The range check above keeps a damaged count from asking for a huge reservation.
        brushSet.brushes.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count && !pArchive->HasFailed(); ++i)
        {
            Brush brush;
            pArchive->ReadBlock(L"brush", brush);
            // The brush being read when the failure shows is dropped; those pushed earlier stay.
            if (pArchive->HasFailed())
            {
                brush.ReleaseTextures();
                break;
            }
            brushSet.brushes.push_back(brush);
            // The set now holds its own copy, so the local one gives up its textures.
            brush.ReleaseTextures();
        }
    }
    if (pArchive->HasFailed())
    {
        LOG(L"Brush file %s is damaged; the %d brushes read before the damage are kept.\n", brushSet.fileName.GetText(),
            static_cast<int>(brushSet.brushes.size()));
    }
    archives.CloseArchive(pArchive);
}

void BrushSystem::ReleaseBrushSet(BrushSet& brushSet)
{
    for (Brush& brush : brushSet.brushes)
    {
        brush.ReleaseTextures();
    }
    brushSet.brushes.clear();
}

const Brush* BrushSystem::FindBrush(const wchar_t* name) const
{
    for (const BrushSet& brushSet : m_BrushSets)
    {
        for (const Brush& brush : brushSet.brushes)
        {
            if (String::IsEqual(brush.GetName(), name))
            {
                return &brush;
            }
        }
    }
    return nullptr;
}

BrushSystem::BrushSet* BrushSystem::FindBrushSet(const wchar_t* title)
{
    for (BrushSet& brushSet : m_BrushSets)
    {
        FixedString<260> setTitle;
        FileSystem::GetFileTitle(setTitle.GetStringBuffer(), brushSet.fileName);
        if (String::IsEqual(setTitle, title))
        {
            return &brushSet;
        }
    }
    return nullptr;
}

void BrushSystem::LoadOnDemandBrushSet(const wchar_t* title)
{
    BrushSet* brushSet = FindBrushSet(title);
    ASSERT(brushSet != 0);
    if (brushSet == nullptr)
    {
        return;
    }
    ASSERT(brushSet->onlyLoadOnDemand);
    if (!brushSet->onlyLoadOnDemand)
    {
        return;
    }
    LoadBrushSet(*brushSet, true);
    // References made with isOnDemand watch this counter; m_FullLoadCounter stays, so the others
    // do not search again.
    ++m_AnyChangeCounter;
}

void BrushSystem::UnloadOnDemandBrushSet(const wchar_t* title)
{
    BrushSet* brushSet = FindBrushSet(title);
    ASSERT(brushSet != 0);
    if (brushSet == nullptr)
    {
        return;
    }
    ASSERT(brushSet->onlyLoadOnDemand);
    if (!brushSet->onlyLoadOnDemand)
    {
        return;
    }
    ReleaseBrushSet(*brushSet);
    ++m_AnyChangeCounter;
}

const wchar_t* BrushSystem::GetBrushSetFileName(int index) const
{
    return m_BrushSets[static_cast<size_t>(index)].fileName;
}

// Releasing first gives LoadBrushSet the empty set it expects. The load is forced, so an on-demand
// set ends up filled even if it was empty before. The index is not checked and must be below
// GetBrushSetCount.
void BrushSystem::ReloadBrushSet(int index)
{
    BrushSet& brushSet = m_BrushSets[static_cast<size_t>(index)];
    ReleaseBrushSet(brushSet);
    LoadBrushSet(brushSet, true);
    ++m_FullLoadCounter;
    ++m_AnyChangeCounter;
}

} // namespace Yarv
