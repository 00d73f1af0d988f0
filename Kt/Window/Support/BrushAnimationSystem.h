#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/File/FilePath.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"

#include <vector>

namespace Yarv
{

// The interface's looping frame animations (the coin drop, the glowing button overlays, the
// auto-cast and in-progress overlays, tab indicators): one frame strip per kind, read from
// "BrushAnimation.brushanimations" in the "Window" folder and cut into one brush per frame. Every
// window that shows a kind shows the same frame. Main thread only.
class BrushAnimationSystem
{
public:
    enum Type : int
    {
        Invalid = -1,
        BottomWindowCoinDrop,
        ResearchButtonOverlay,
        OpenNPCWindowButtonOverlay,
        OpenPlayersWindowButtonOverlay,
        ResearchSubjectButtonTopOfQueueOverlay,
        ResearchSubjectButtonRequiredAsPrerequisiteOverlay,
        AutoCastEnabledOverlay,
        ActionInProgressOverlay,
        PirateRaidWarning,
        TabWindowActiveButtonIndicator,
        PirateTabButtonAttentionIndicator,
        PlayerTabButtonAttentionIndicator,
        PlayerSetupReadyToStartTrue,
        PlayerSetupReadyToStartFalse,
        OpenRelationshipWindowButtonOverlay,
        COUNT
    };

    static constexpr const wchar_t* FILE_NAME = L"BrushAnimation.brushanimations";

    // "Invalid" for -1; null, after an assertion, outside the kinds.
    static const wchar_t* ToString(int type);
    // The kind of a name; Invalid for any other text.
    static Type FromString(const wchar_t* name);
    // The kinds shown in the front end and on tab buttons run on real time, the others on game time.
    static bool UsesRealTime(int type)
    {
        return type >= TabWindowActiveButtonIndicator && type <= PlayerSetupReadyToStartFalse;
    }

    class BrushAnimationInfo : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        // The texture area of each frame, in strip order.
        std::vector<Rectangle> GetFrameAreas() const;
        // Advances the clock to the time now (at most one frame a call) and gives the frame shown.
        int Advance(double now);

        int numFrames = 0;
        FixedString<256> textureName;
        Point startTopLeft;
        int width = 0;
        int height = 0;
        int numPerRow = 0;
        int horizontalStride = 0;
        int verticalStride = 0;
        int framesPerSecond = 0;
        double lastFrameTime = 0.0;
        int currentFrame = 0;
    };

    BrushAnimationSystem();
    ~BrushAnimationSystem();
    BrushAnimationSystem(const BrushAnimationSystem&) = delete;
    BrushAnimationSystem& operator=(const BrushAnimationSystem&) = delete;

    static bool FindFile(FilePath& path);
    // Reads the file when it is found and cuts every kind's strip into its frame brushes.
    void Load();
    // Lets every frame brush's texture go.
    void Release();

    // The brush of the kind's current frame, after advancing its clock; null for a kind without
    // frames or outside the kinds.
    const Brush* GetCurrentBrush(int type);
    // The same on a clock the caller gives (seconds).
    const Brush* GetCurrentBrush(int type, double now);

    BrushAnimationInfo& GetInfo(int type) { return m_Infos[type]; }
    int GetFrameBrushCount(int type) const { return static_cast<int>(m_FrameBrushes[type].size()); }

private:
    BrushAnimationInfo m_Infos[COUNT];
    std::vector<Brush> m_FrameBrushes[COUNT];
};

} // namespace Yarv
