#include "Kt/Core/GameLoadingSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Window/Support/HUDColor.h"

namespace Yarv
{

GameLoadingSystem g_GameLoadingSystem;

namespace
{

void ReadLoadScreenNameList(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey,
                            std::vector<GameLoadingSystemDef::Name>& names)
{
    names.clear();
    const int count = ArchiveArray::ReadCount(archive, countKey);
    if (count > GameLoadingSystemDef::MAX_LIST_COUNT)
    {
        ArchiveArray::ReportExceeded(countKey, count, GameLoadingSystemDef::MAX_LIST_COUNT);
        return;
    }
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        GameLoadingSystemDef::Name name;
        archive.ReadString(elementKey, name.GetText(), 256);
        names.push_back(name);
    }
}

FontID::Enum FindLoadScreenFont(const wchar_t* name)
{
    for (int id = 0; id < FontID::Count; ++id)
    {
        if (String::IsEqual(FontID::ToString(static_cast<FontID::Enum>(id)), name))
        {
            return static_cast<FontID::Enum>(id);
        }
    }
    return FontID::Invalid;
}

} // namespace

void GameLoadingSystemDef::Load(Archive& archive)
{
    archive.ReadRect(L"characterArea", characterArea);
    archive.ReadRect(L"pictureBackdropArea", pictureBackdropArea);
    archive.ReadRect(L"pictureArea", pictureArea);
    archive.ReadRect(L"tipBackdropArea", tipBackdropArea);
    archive.ReadRect(L"tipTextArea", tipTextArea);
    archive.ReadRect(L"barBackdropArea", barBackdropArea);
    archive.ReadRect(L"barProgressArea", barProgressArea);
    archive.ReadString(L"barBackdrop", barBackdrop.GetText(), 256);
    archive.ReadString(L"barOverlay", barOverlay.GetText(), 256);
    archive.ReadString(L"barProgress", barProgress.GetText(), 256);
    archive.ReadString(L"tipBackdrop", tipBackdrop.GetText(), 256);
    archive.ReadString(L"tipOverlay", tipOverlay.GetText(), 256);
    archive.ReadString(L"pictureBackdrop", pictureBackdrop.GetText(), 256);
    archive.ReadString(L"pictureOverlay", pictureOverlay.GetText(), 256);
    Name fontName;
    archive.ReadString(L"tipTextFont", fontName.GetText(), 256);
    tipTextFont = FindLoadScreenFont(fontName.GetText());
    ReadLoadScreenNameList(archive, L"pictureCount", L"pictureBrush", pictureBrushes);
    archive.ReadString(L"exclusivePictureBrush", exclusivePictureBrush.GetText(), 256);
    ReadLoadScreenNameList(archive, L"tipCount", L"tip", tips);
}

void GameLoadingSystemDef::Save(Archive&) const
{
    ASSERT(false);
}

bool GameLoadingSystemDef::ReadFile()
{
    *this = GameLoadingSystemDef();
    FilePath path;
    if (!g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, FILE_NAME, true))
    {
        return false;
    }
    GameLoadingSystemDef read;
    if (!g_Core.GetFileArchiveSystem().ReadArchivable(path.GetText(), read))
    {
        return false;
    }
    *this = read;
    return true;
}

Rectangle GameLoadingSystemDef::ScaleToScreen(const Rectangle& area, int screenWidth, int screenHeight)
{
    const auto scaleX = [screenWidth](int x) { return x * screenWidth / REFERENCE_WIDTH; };
    const auto scaleY = [screenHeight](int y) { return y * screenHeight / REFERENCE_HEIGHT; };
    return Rectangle(scaleX(area.m_Left), scaleY(area.m_Top), scaleX(area.m_Right), scaleY(area.m_Bottom));
}

void GameLoadingSystem::Register()
{
    // Placeholder: the layout registers with the window definitions as "LoadScreen" here, with the
    // window toolkit; until then it is read on its own.
    m_Def.ReadFile();
}

void GameLoadingSystem::Unregister()
{
    m_Def = GameLoadingSystemDef();
}

void GameLoadingSystem::Begin(const wchar_t* playerDefName, const EntitySystem& entities, RandomStream& interfaceStream)
{
    // Placeholder: the "LoadScreen" brush set loads here, with the brushes.
    ASSERT(!m_IsStarted);
    m_IsStarted = true;
    const int tipCount = static_cast<int>(m_Def.tips.size());
    const int pictureCount = static_cast<int>(m_Def.pictureBrushes.size());
    m_TipIndex = tipCount > 0 ? interfaceStream.GetInt(0, tipCount - 1) : -1;
    m_PictureIndex = pictureCount > 0 ? interfaceStream.GetInt(0, pictureCount - 1) : -1;
    m_CharacterDefName.Clear();
    const EntityDefName wanted(playerDefName != nullptr ? playerDefName : L"");
    const EntityDef* const pWanted =
        wanted.IsValid() && entities.FindManifestIndex(wanted.GetText()) >= 0 ? entities.GetEntityDef(wanted) : nullptr;
    if (pWanted != nullptr && pWanted->GetEntityType() == EntityType::Player)
    {
        m_CharacterDefName = pWanted->GetName().GetText();
    }
    else
    {
        std::vector<const EntityDef*> races;
        for (int i = 0; i < entities.GetNumEntries(); ++i)
        {
            const EntityDef* const pDef = entities.GetEntryDef(i);
            if (pDef != nullptr && pDef->GetEntityType() == EntityType::Player)
            {
                races.push_back(pDef);
            }
        }
        if (!races.empty())
        {
            const int pick = interfaceStream.GetInt(0, static_cast<int>(races.size()) - 1);
            m_CharacterDefName = races[pick]->GetName().GetText();
        }
    }
    m_Progress = 0.0f;
    DrawFrame();
}

void GameLoadingSystem::End()
{
    ASSERT(m_IsStarted);
    m_IsStarted = false;
    // Placeholder: the "LoadScreen" brush set is let go here, with the brushes, and the data files in
    // use are registered for watching, with the developer tools.
}

void GameLoadingSystem::AddProgress(float amount, bool isCappedAt95)
{
    if (!m_IsStarted)
    {
        return;
    }
    m_Progress += amount;
    if (isCappedAt95 && m_Progress > MESH_PROGRESS_CAP)
    {
        m_Progress = MESH_PROGRESS_CAP;
    }
    // The redraw interval is nothing: every step of the bar is shown.
    DrawFrame();
}

void GameLoadingSystem::DrawFrame()
{
    D3D9* const pD3D9 = g_Core.GetD3D9();
    // Only where frames reach a screen, and never from inside a frame already being drawn.
    if (!g_Core.IsDrawing() || pD3D9 == nullptr || pD3D9->IsWithinForceRender())
    {
        return;
    }
    ++m_ForcedFrameCount;
    pD3D9->ForceRender();
    // The sounds move on by the time since the last drawn frame, so that the music plays on while
    // the game loads.
    const double now = g_TimeSystem.GetRealTime();
    const double elapsed = m_LastSoundUpdateTime >= 0.0 ? now - m_LastSoundUpdateTime : 0.0;
    m_LastSoundUpdateTime = now;
    g_SoundSystem.Update(static_cast<float>(elapsed));
}

void GameLoadingSystem::Render(int screenWidth, int screenHeight) const
{
    if (!m_IsStarted || !g_Prim2D.IsStartedUp())
    {
        return;
    }
    const auto area = [screenWidth, screenHeight](const Rectangle& reference)
    { return GameLoadingSystemDef::ScaleToScreen(reference, screenWidth, screenHeight); };
    const bool isExclusive = !m_Def.exclusivePictureBrush.IsEmpty();
    // Placeholder: the layout's brushes (backdrops, overlays, the pictures, the bar and the race's
    // load-screen character) paint these areas, with the brushes; until then plain panels stand in.
    const Color backdrop(0.10f, 0.11f, 0.14f, 1.0f);
    const Color frame(0.35f, 0.38f, 0.45f, 1.0f);
    g_Prim2D.Start();
    g_Prim2D.RenderRectangle(Rectangle(0, 0, screenWidth, screenHeight), Color(NAMED_COLOR_BLACK));
    g_Prim2D.RenderRectangle(area(m_Def.pictureBackdropArea), backdrop);
    g_Prim2D.RenderRectangleOutline(area(m_Def.pictureArea), 1, frame);
    const bool isTipShown = !isExclusive && m_TipIndex >= 0 && m_TipIndex < static_cast<int>(m_Def.tips.size());
    if (!isExclusive)
    {
        g_Prim2D.RenderRectangle(area(m_Def.tipBackdropArea), backdrop);
    }
    g_Prim2D.RenderRectangle(area(m_Def.barBackdropArea), backdrop);
    const Rectangle bar = area(m_Def.barProgressArea);
    const int filled = static_cast<int>(static_cast<float>(bar.m_Right - bar.m_Left) * m_Progress);
    if (filled > 0)
    {
        g_Prim2D.RenderRectangle(Rectangle(bar.m_Left, bar.m_Top, bar.m_Left + filled, bar.m_Bottom),
                                 g_HUDColor.GetLoadBarProgressColor(m_Progress, 1.0f));
    }
    g_Prim2D.RenderRectangleOutline(area(m_Def.barBackdropArea), 1, frame);
    g_Prim2D.Stop();
    if (!isTipShown || m_Def.tipTextFont == FontID::Invalid)
    {
        return;
    }
    const Font* const pFont = g_FontSystem.GetFont(m_Def.tipTextFont);
    if (pFont == nullptr || !pFont->HasDeviceFont())
    {
        return;
    }
    g_FontSystem.StartRendering();
    pFont->RenderText(TextFormat::Get(TextFormat::H_CENTER, TextFormat::V_CENTER, 0, 1, 0), area(m_Def.tipTextArea),
                      g_HUDColor.GetNormalColor(1.0f), g_StringSystem.GetString(m_Def.tips[m_TipIndex].GetText()));
    g_FontSystem.StopRendering();
}

} // namespace Yarv
