#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/FixedString.h"

#include <vector>

namespace Yarv
{

class EntitySystem;
class RandomStream;
class WindowDefs;

// The loading screen's layout, the file "LoadScreen.window" of the "Window" folder. Areas are given
// in the 1024 x 768 reference screen and scaled to the real one. The file is only ever read.
class GameLoadingSystemDef final : public Archivable
{
public:
    static constexpr const wchar_t* DATA_FOLDER = L"Window";
    static constexpr const wchar_t* FILE_NAME = L"LoadScreen.window";
    // The name it registers under with the window definitions.
    static constexpr const wchar_t* DEF_NAME = L"LoadScreen";
    static constexpr int REFERENCE_WIDTH = 1024;
    static constexpr int REFERENCE_HEIGHT = 768;
    // Pictures and tips a layout may list.
    static constexpr int MAX_LIST_COUNT = 64;
    using Name = FixedString<256>;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // A reference-screen area on a screen of that size.
    static Rectangle ScaleToScreen(const Rectangle& area, int screenWidth, int screenHeight);

    Rectangle characterArea;
    Rectangle pictureBackdropArea;
    Rectangle pictureArea;
    Rectangle tipBackdropArea;
    Rectangle tipTextArea;
    Rectangle barBackdropArea;
    // The filled part of the bar at 100 %.
    Rectangle barProgressArea;
    // Brushes by name.
    Name barBackdrop;
    Name barOverlay;
    Name barProgress;
    Name tipBackdrop;
    Name tipOverlay;
    Name pictureBackdrop;
    Name pictureOverlay;
    FontID::Enum tipTextFont = FontID::Invalid;
    std::vector<Name> pictureBrushes;
    // When set, the only picture, and neither tip nor character shows.
    Name exclusivePictureBrush;
    // String ids.
    std::vector<Name> tips;
};

// The screen shown while a game starts: black, a picture, a tip picked at random, a progress bar and
// the character of the local player's race. The main loop is blocked while a game starts, so the
// screen draws whole frames itself as the progress grows. It begins with the start of a game and
// ends with the galaxy's first update; meanwhile the camera is left alone. Its random picks come
// from the interface's stream, never the simulation's.
class GameLoadingSystem : public MeshSystem::RenderInfoCreatedFunctor
{
public:
    // Each mesh made ready while loading moves the bar on by this; meshes alone stop it at 95 %.
    static constexpr float MESH_PROGRESS = 0.00375f;
    static constexpr float MESH_PROGRESS_CAP = 0.95f;
    // The brushes of the screen's pictures, held only while it shows.
    static constexpr const wchar_t* BRUSH_SET = L"LoadScreen";

    GameLoadingSystem() = default;
    GameLoadingSystem(const GameLoadingSystem&) = delete;
    GameLoadingSystem& operator=(const GameLoadingSystem&) = delete;

    // With the game's set-up and shut-down: the layout registers as "LoadScreen" (read now, and
    // again whenever its file is reloaded), and is dropped.
    void Register(WindowDefs& windowDefs);
    void Unregister(WindowDefs& windowDefs);

    // playerDefName names the local player's race; empty (or unknown) picks a random race of the
    // entity system. Draws one frame at once.
    void Begin(const wchar_t* playerDefName, const EntitySystem& entities, RandomStream& interfaceStream);
    void End();
    bool IsStarted() const { return m_IsStarted; }
    void AddProgress(float amount, bool isCappedAt95);
    void OnRenderInfoCreated() override { AddProgress(MESH_PROGRESS, true); }

    // The screen over the whole of a screen of that size, while started.
    void Render(int screenWidth, int screenHeight) const;

    float GetProgress() const { return m_Progress; }
    int GetTipIndex() const { return m_TipIndex; }
    int GetPictureIndex() const { return m_PictureIndex; }
    const FixedString<256>& GetCharacterDefName() const { return m_CharacterDefName; }
    // The race's character picture, as its race file names it.
    const FixedString<256>& GetCharacterBrushName() const { return m_CharacterBrushName; }
    int GetForcedFrameCount() const { return m_ForcedFrameCount; }
    GameLoadingSystemDef& GetDef() { return m_Def; }

private:
    bool m_IsRegistered = false;
    void DrawFrame();

    GameLoadingSystemDef m_Def;
    bool m_IsStarted = false;
    float m_Progress = 0.0f;
    int m_TipIndex = -1;
    int m_PictureIndex = -1;
    FixedString<256> m_CharacterDefName;
    FixedString<256> m_CharacterBrushName;
    bool m_IsBrushSetHeld = false;
    int m_ForcedFrameCount = 0;
    // The real time of the last sound update made while loading, -1 before the first.
    double m_LastSoundUpdateTime = -1.0;
};

extern GameLoadingSystem g_GameLoadingSystem;

} // namespace Yarv
