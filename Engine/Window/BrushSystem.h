#pragma once

#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"

#include <vector>

namespace Yarv
{

// The interface brushes, read at start-up from "brush.manifest" (at the top of the data search
// path) and the brush files it lists (in the "Window" data folder). Brushes are found by name,
// first over the files in manifest order, then in file order. A brush set marked
// "onlyLoadOnDemand" holds no brushes until it is asked for (the loading screen, race skins).
//
// A Brush* stays valid only until one of the two change counters moves; windows keep BrushRefs,
// which look their brush up again after a change.
//
// A missing manifest or brush file means fewer brushes; a damaged one is reported once by name and
// keeps the brushes read before the damage.
class BrushSystem
{
public:
    static constexpr const wchar_t* MANIFEST_NAME = L"brush.manifest";
    static constexpr const wchar_t* DATA_FOLDER = L"Window";
    // More files or brushes than any interface needs: a count beyond it is damage.
    static constexpr int MAX_BRUSH_FILE_COUNT = 256;
    static constexpr int MAX_BRUSH_COUNT = 4096;

    struct BrushSet
    {
        FixedString<260> fileName;
        bool onlyLoadOnDemand = false;
        std::vector<Brush> brushes;
    };

    BrushSystem() = default;
    ~BrushSystem();
    BrushSystem(const BrushSystem&) = delete;
    BrushSystem& operator=(const BrushSystem&) = delete;

    // The engine's start chain.
    void Load() { StartUp(); }
    void Unload() { ShutDown(); }
    bool IsLoaded() const { return m_IsLoaded; }

    void StartUp();
    void ShutDown();

    // A set of brushes made by code (tests, tools): appended after the files' sets.
    void AddBrushSet(const wchar_t* fileName, std::vector<Brush>&& brushes);

    const Brush* FindBrush(const wchar_t* name) const;
    BrushSet* FindBrushSet(const wchar_t* title);
    void LoadOnDemandBrushSet(const wchar_t* title);
    void UnloadOnDemandBrushSet(const wchar_t* title);
    int GetBrushSetCount() const { return static_cast<int>(m_BrushSets.size()); }
    const wchar_t* GetBrushSetFileName(int index) const;
    void ReloadBrushSet(int index);

    int GetFullLoadCounter() const { return m_FullLoadCounter; }
    int GetAnyChangeCounter() const { return m_AnyChangeCounter; }

private:
    static void LoadBrushSet(BrushSet& brushSet, bool isForced);
    static void ReleaseBrushSet(BrushSet& brushSet);

    int m_FullLoadCounter = 0;
    int m_AnyChangeCounter = 0;
    std::vector<BrushSet> m_BrushSets;
    bool m_IsLoaded = false;
};

} // namespace Yarv
