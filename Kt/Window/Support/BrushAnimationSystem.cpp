/*
 * Turns frame strips described in a data file into brushes and picks the one to draw for a given
 * time. Load reads one info block per kind, and GetFrameAreas cuts the strip into rectangles that
 * become the frame brushes. GetCurrentBrush then lets Advance move the kind's clock and uses the
 * returned frame as the index. Clock and frame are stored per kind, so callers asking for one kind
 * share its position in the loop.
 */
#include "Kt/Window/Support/BrushAnimationSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"

namespace Yarv
{

namespace
{

// Indexed by Type, so the order must follow the enum. Load also builds the block labels from these
// names: entry 0 is read from "animation-BottomWindowCoinDrop".
const wchar_t* const ANIMATION_TYPE_NAMES[BrushAnimationSystem::COUNT] = {
    L"BottomWindowCoinDrop",
    L"ResearchButtonOverlay",
    L"OpenNPCWindowButtonOverlay",
    L"OpenPlayersWindowButtonOverlay",
    L"ResearchSubjectButtonTopOfQueueOverlay",
    L"ResearchSubjectButtonRequiredAsPrerequisiteOverlay",
    L"AutoCastEnabledOverlay",
    L"ActionInProgressOverlay",
    L"PirateRaidWarning",
    L"TabWindowActiveButtonIndicator",
    L"PirateTabButtonAttentionIndicator",
    L"PlayerTabButtonAttentionIndicator",
    L"PlayerSetupReadyToStartTrue",
    L"PlayerSetupReadyToStartFalse",
    L"OpenRelationshipWindowButtonOverlay",
};

} // namespace

const wchar_t* BrushAnimationSystem::ToString(int type)
{
    if (type == Invalid)
    {
        return L"Invalid";
    }
    if (type < 0 || type >= COUNT)
    {
        ASSERT(false);
        return nullptr;
    }
    return ANIMATION_TYPE_NAMES[type];
}

BrushAnimationSystem::Type BrushAnimationSystem::FromString(const wchar_t* name)
{
    for (int type = 0; type < COUNT; ++type)
    {
        if (name != nullptr && String::IsEqual(name, ANIMATION_TYPE_NAMES[type]))
        {
            return static_cast<Type>(type);
        }
    }
    return Invalid;
}

void BrushAnimationSystem::BrushAnimationInfo::Load(Archive& archive)
{
    archive.ReadInt(L"numFrames", numFrames);
    archive.ReadString(L"textureName", textureName.GetText(), textureName.BUFFER_SIZE);
    archive.ReadIntPair(L"startTopLeft", startTopLeft);
    archive.ReadInt(L"width", width);
    archive.ReadInt(L"height", height);
    archive.ReadInt(L"numPerRow", numPerRow);
    archive.ReadInt(L"horizontalStride", horizontalStride);
    archive.ReadInt(L"verticalStride", verticalStride);
    archive.ReadInt(L"framesPerSecond", framesPerSecond);
}

void BrushAnimationSystem::BrushAnimationInfo::Save(Archive& archive) const
{
    archive.WriteInt(L"numFrames", numFrames);
    archive.WriteString(L"textureName", textureName.GetText(), textureName.BUFFER_SIZE);
    archive.WriteIntPair(L"startTopLeft", startTopLeft);
    archive.WriteInt(L"width", width);
    archive.WriteInt(L"height", height);
    archive.WriteInt(L"numPerRow", numPerRow);
    archive.WriteInt(L"horizontalStride", horizontalStride);
    archive.WriteInt(L"verticalStride", verticalStride);
    archive.WriteInt(L"framesPerSecond", framesPerSecond);
}

// Frames run left to right and then down. With 5 frames, 3 per row, a start of (0, 0) and strides
// of 64, the corners are (0, 0), (64, 0), (128, 0), (0, 64) and (64, 64).
std::vector<Rectangle> BrushAnimationSystem::BrushAnimationInfo::GetFrameAreas() const
{
    std::vector<Rectangle> areas;
    int x = startTopLeft.x;
    int y = startTopLeft.y;
    int column = 0;
    for (int frame = 0; frame < numFrames; ++frame)
    {
        areas.push_back(Rectangle(x, y, x + width, y + height));
        x += horizontalStride;
        ++column;
        // column is at least 1 here, so a numPerRow of 0 never matches and the strip stays in one
        // row.
        if (column == numPerRow)
        {
            x = startTopLeft.x;
            y += verticalStride;
            column = 0;
        }
    }
    return areas;
}

int BrushAnimationSystem::BrushAnimationInfo::Advance(double now)
{
    if (numFrames <= 0)
    {
        return 0;
    }
    // At 10 frames a second a frame lasts 0.1 s. A rate of 0 or less gives a frame time of 0, so
    // each call with a later time steps one frame.
    const double frameTime = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
    const double elapsed = now - lastFrameTime;
    if (elapsed < 0.0)
    {
        // The clock went back (a new game): the animation starts again.
        currentFrame = 0;
        lastFrameTime = now;
    }
    else if (elapsed > frameTime)
    {
        // Time left over is dropped: after 0.35 s at 10 frames a second the animation moves one
        // frame, not three. A second call at the same time finds 0 elapsed and gives the same
        // frame.
        currentFrame = currentFrame + 1 < numFrames ? currentFrame + 1 : 0;
        lastFrameTime = now;
    }
    // The infos can be read anew while currentFrame is kept, so a shorter strip may leave the
    // index past its end.
    if (currentFrame >= numFrames)
    {
        currentFrame = 0;
    }
    return currentFrame;
}

BrushAnimationSystem::BrushAnimationSystem() = default;

BrushAnimationSystem::~BrushAnimationSystem()
{
    Release();
}

bool BrushAnimationSystem::FindFile(FilePath& path)
{
    return g_Core.GetDataFileSystem().FindFile(path, L"Window", FILE_NAME, true);
}

void BrushAnimationSystem::Load()
{
    FilePath path;
    if (FindFile(path))
    {
        // ReadArchivable takes one object for the file, so this local type spreads the blocks over
        // the infos of all kinds.
        struct Blocks : public Archivable
        {
            explicit Blocks(BrushAnimationInfo* pInfos) : m_pInfos(pInfos) {}
            void Load(Archive& archive) override
            {
                for (int type = 0; type < COUNT; ++type)
                {
                    FixedString<128> label;
                    String::Format(label.GetStringBuffer(), L"animation-%s", ANIMATION_TYPE_NAMES[type]);
                    archive.ReadBlock(label.GetText(), m_pInfos[type]);
                }
            }
            void Save(Archive&) const override { ASSERT(false); }
            BrushAnimationInfo* m_pInfos;
        };
        Blocks blocks(m_Infos);
        g_Core.GetFileArchiveSystem().ReadArchivable(path.GetText(), blocks);
    }
    // This runs without a file too: infos that were never filled have 0 frames and give no
    // brushes.
    for (int type = 0; type < COUNT; ++type)
    {
        const BrushAnimationInfo& info = m_Infos[type];
        std::vector<Brush>& brushes = m_FrameBrushes[type];
        brushes.clear();
        const std::vector<Rectangle> areas = info.GetFrameAreas();
        brushes.resize(areas.size());
        for (size_t frame = 0; frame < areas.size(); ++frame)
        {
            for (int state = 0; state < BrushState::COUNT; ++state)
            {
                brushes[frame].SetStateTexture(state, info.textureName.GetText());
                brushes[frame].SetStatePixelBox(state, areas[frame]);
            }
        }
    }
}

// The infos stay, but with the brush lists empty GetCurrentBrush gives null until the next Load.
void BrushAnimationSystem::Release()
{
    for (std::vector<Brush>& brushes : m_FrameBrushes)
    {
        for (Brush& brush : brushes)
        {
            brush.ReleaseTextures();
        }
        brushes.clear();
    }
}

const Brush* BrushAnimationSystem::GetCurrentBrush(int type)
{
    if (type < 0 || type >= COUNT)
    {
        return nullptr;
    }
    const double now = UsesRealTime(type) ? g_TimeSystem.GetRealTime() : g_TimeSystem.GetGameSeconds();
    return GetCurrentBrush(type, now);
}

// The pointer goes into the kind's brush list, so it must not be kept across Load or Release,
// which empty that list.
const Brush* BrushAnimationSystem::GetCurrentBrush(int type, double now)
{
    if (type < 0 || type >= COUNT)
    {
        return nullptr;
    }
    const int frame = m_Infos[type].Advance(now);
    const std::vector<Brush>& brushes = m_FrameBrushes[type];
    return frame < static_cast<int>(brushes.size()) ? &brushes[static_cast<size_t>(frame)] : nullptr;
}

} // namespace Yarv
