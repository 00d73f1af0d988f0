/*
 * Keeps a picture, a tip and a moving bar on the screen while a game loads, by drawing frames from
 * inside the loading work. The layout is read into m_Def when it is registered. Begin then takes
 * the brushes, makes the random picks and draws the first frame; each AddProgress moves the bar
 * and draws another through DrawFrame, and End gives the brushes back. Render only reads what
 * Begin and AddProgress left behind, and paints nothing outside that span. Register has to come
 * before Begin, or the lists are empty and nothing can be picked from them.
 */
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
#include "Engine/Render/Prim2D.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/CursorCoord.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Entity/Types/Player.h"
#include "Kt/Window/Support/HUDColor.h"

namespace Yarv
{

GameLoadingSystem g_GameLoadingSystem;

namespace
{

// Reads a count and then that many names. All elements share one key, so their order is all that
// tells them apart.
void ReadLoadScreenNameList(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey,
                            std::vector<GameLoadingSystemDef::Name>& names)
{
    // Cleared first because the layout can be read again into the same object; without this a
    // reload would append to the old names.
    names.clear();
    const int count = ArchiveArray::ReadCount(archive, countKey);
    if (count > GameLoadingSystemDef::MAX_LIST_COUNT)
    {
        // A count over the limit is reported and leaves the list empty, not cut to 64. Begin then
        // picks index -1 and the screen goes without that item.
        ArchiveArray::ReportExceeded(countKey, count, GameLoadingSystemDef::MAX_LIST_COUNT);
        return;
    }
    // Checking for failure before each read keeps a damaged file from filling the list up to its
    // stated count. A count of 0 or less reads nothing.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        GameLoadingSystemDef::Name name;
        archive.ReadString(elementKey, name.GetText(), 256);
        names.push_back(name);
    }
}

// Compares the name with that of each font in turn. An unknown name gives Invalid, with which
// Render leaves out the tip's text but still paints the tip's backdrop and overlay.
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

// The 256 passed with each string is the capacity of Name, so the two must change together. The
// font is read as a name and turned into its id here, once, so that Render need not search for it
// on each frame.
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

// Multiplies before dividing, because whole-number division first would lose nearly everything: x
// = 256 on a screen 1920 wide gives 256 * 1920 / 1024 = 480, while 256 / 1024 alone is 0. Edges
// are scaled rather than widths, so two areas that share an edge still share it afterwards. The
// two directions scale separately, so a wide screen stretches the layout.
Rectangle GameLoadingSystemDef::ScaleToScreen(const Rectangle& area, int screenWidth, int screenHeight)
{
    const auto scaleX = [screenWidth](int x) { return x * screenWidth / REFERENCE_WIDTH; };
    const auto scaleY = [screenHeight](int y) { return y * screenHeight / REFERENCE_HEIGHT; };
    return Rectangle(scaleX(area.m_Left), scaleY(area.m_Top), scaleX(area.m_Right), scaleY(area.m_Bottom));
}

void GameLoadingSystem::Register(WindowDefs& windowDefs)
{
    // Makes a second Register harmless: the earlier registration is dropped and the layout starts
    // again from its defaults.
    Unregister(windowDefs);
    m_IsRegistered = true;
    windowDefs.Register(m_Def, nullptr, GameLoadingSystemDef::DEF_NAME);
}

void GameLoadingSystem::Unregister(WindowDefs& windowDefs)
{
    if (m_IsRegistered)
    {
        windowDefs.Unregister(m_Def);
        m_IsRegistered = false;
    }
    // Reset even when nothing was registered, so no names or areas of an earlier layout remain.
    m_Def = GameLoadingSystemDef();
}

void GameLoadingSystem::Begin(const wchar_t* playerDefName, const EntitySystem& entities, RandomStream& interfaceStream)
{
    BrushSystem& brushes = g_Core.GetBrushSystem();
    // The flag records whether the set was really loaded, so that End unloads it exactly when
    // Begin loaded it. If the set does not exist the screen still runs, and brushes that cannot be
    // found are skipped.
    if (!m_IsBrushSetHeld && brushes.FindBrushSet(BRUSH_SET) != nullptr)
    {
        brushes.LoadOnDemandBrushSet(BRUSH_SET);
        m_IsBrushSetHeld = true;
    }
    ASSERT(!m_IsStarted);
    m_IsStarted = true;
    const int tipCount = static_cast<int>(m_Def.tips.size());
    const int pictureCount = static_cast<int>(m_Def.pictureBrushes.size());
    // An empty list gives -1 and takes no number from the stream; a list of 5 asks for 0 to 4. The
    // draws come in a fixed order, tip, picture and then race, so changing it changes what a given
    // stream shows.
    m_TipIndex = tipCount > 0 ? interfaceStream.GetInt(0, tipCount - 1) : -1;
    m_PictureIndex = pictureCount > 0 ? interfaceStream.GetInt(0, pictureCount - 1) : -1;
    m_CharacterDefName.Clear();
    m_CharacterBrushName.Clear();
    const EntityDefName wanted(playerDefName != nullptr ? playerDefName : L"");
    // The name is looked for in the manifest before its definition is asked for, so an empty or
    // unknown name simply leads to the random pick below.
    const EntityDef* pCharacter =
        wanted.IsValid() && entities.FindManifestIndex(wanted.GetText()) >= 0 ? entities.GetEntityDef(wanted) : nullptr;
    // A definition of another type is turned down as well, since the cast to PlayerDef further
    // down is valid only for the Player type.
    if (pCharacter == nullptr || pCharacter->GetEntityType() != EntityType::Player)
    {
        pCharacter = nullptr;
        std::vector<const EntityDef*> races;
        for (int i = 0; i < entities.GetNumEntries(); ++i)
        {
            const EntityDef* const pDef = entities.GetEntryDef(i);
            if (pDef != nullptr && pDef->GetEntityType() == EntityType::Player)
            {
                races.push_back(pDef);
            }
        }
        // With no race to choose from, both character names stay empty and Render paints no
        // character.
        if (!races.empty())
        {
            pCharacter = races[interfaceStream.GetInt(0, static_cast<int>(races.size()) - 1)];
        }
    }
    if (pCharacter != nullptr)
    {
        m_CharacterDefName = pCharacter->GetName().GetText();
        const IPlayerDef& race = static_cast<const PlayerDef*>(pCharacter)->GetIPlayerDef();
        m_CharacterBrushName = race.data.hudSkinData.loadScreenCharacterBrush.c_str();
    }
    m_Progress = 0.0f;
    // Drawn last, when the picks are made and the bar is back at 0, so that the first frame shows
    // nothing of the previous load.
    DrawFrame();
}

void GameLoadingSystem::End()
{
    ASSERT(m_IsStarted);
    m_IsStarted = false;
    if (m_IsBrushSetHeld)
    {
        m_IsBrushSetHeld = false;
        g_Core.GetBrushSystem().UnloadOnDemandBrushSet(BRUSH_SET);
    }
    // Placeholder: the data files in use are registered for watching here, with the developer tools.
}

void GameLoadingSystem::AddProgress(float amount, bool isCappedAt95)
{
    // Meshes can also be made ready when no game is loading; those calls must neither move the bar
    // nor force a frame.
    if (!m_IsStarted)
    {
        return;
    }
    m_Progress += amount;
    // Leaves the last part of the bar to steps that are not capped. From 0, 253 mesh steps of
    // 0.00375 give 0.94875; the next would give 0.9525 and is cut to 0.95.
    if (isCappedAt95 && m_Progress > MESH_PROGRESS_CAP)
    {
        m_Progress = MESH_PROGRESS_CAP;
    }
    // The redraw interval is nothing: every step of the bar is shown.
    DrawFrame();
}

// Forces one frame and then moves the sounds on. Work done during a forced frame may itself call
// AddProgress; the progress still counts, but the check below keeps a second frame from starting
// inside the first.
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
    // With no earlier update the step is 0; otherwise the sounds would jump by the clock's whole
    // reading. Updates at 12.0 and 12.25 give a step of 0.25.
    const double elapsed = m_LastSoundUpdateTime >= 0.0 ? now - m_LastSoundUpdateTime : 0.0;
    m_LastSoundUpdateTime = now;
    g_SoundSystem.Update(static_cast<float>(elapsed));
}

namespace
{

// Named brushes are looked up quietly: a layout may leave any of them out.
void PaintNamedBrush(const wchar_t* name, const Rectangle& area, const Color& color)
{
    // Covers a picture that was never picked, which arrives as null, and a name left empty.
    if (name == nullptr || name[0] == 0)
    {
        return;
    }
    BrushInfo info;
    info.pBrush = g_Core.GetBrushSystem().FindBrush(name);
    if (info.pBrush == nullptr)
    {
        return;
    }
    info.area = area;
    info.color = color;
    info.drawType = BrushDrawType::NINE_PART;
    g_WindowPainter.PaintBrush(info);
}

} // namespace

// Paints from back to front, so the order of the calls decides what covers what: the bar's overlay
// lies over its filled part, and the character over everything else.
void GameLoadingSystem::Render(int screenWidth, int screenHeight) const
{
    if (!m_IsStarted || !g_Prim2D.IsStartedUp())
    {
        return;
    }
    const auto area = [screenWidth, screenHeight](const Rectangle& reference)
    { return GameLoadingSystemDef::ScaleToScreen(reference, screenWidth, screenHeight); };
    const Color white(NAMED_COLOR_WHITE);
    const bool isExclusive = !m_Def.exclusivePictureBrush.IsEmpty();
    g_WindowPainter.BeginRender(CursorCoord(), false);
    g_WindowPainter.PaintRectangle(Rectangle(0, 0, screenWidth, screenHeight), Color(NAMED_COLOR_BLACK),
                                   PaintBlend::NORMAL);
    PaintNamedBrush(m_Def.pictureBackdrop, area(m_Def.pictureBackdropArea), white);
    // The exclusive picture comes first, then the one picked in Begin, then none. The index is
    // checked against the list again because a reload may have shortened it since: index 7 of 10
    // no longer fits a list of 5.
    const wchar_t* picture = isExclusive ? m_Def.exclusivePictureBrush.GetText()
                             : m_PictureIndex >= 0 && m_PictureIndex < static_cast<int>(m_Def.pictureBrushes.size())
                                 ? m_Def.pictureBrushes[static_cast<size_t>(m_PictureIndex)].GetText()
                                 : nullptr;
    PaintNamedBrush(picture, area(m_Def.pictureArea), white);
    PaintNamedBrush(m_Def.pictureOverlay, area(m_Def.pictureArea), white);
    if (!isExclusive)
    {
        PaintNamedBrush(m_Def.tipBackdrop, area(m_Def.tipBackdropArea), white);
        if (m_TipIndex >= 0 && m_TipIndex < static_cast<int>(m_Def.tips.size()) && m_Def.tipTextFont != FontID::Invalid)
        {
            FontTextInfo text;
            text.text = g_StringSystem.GetString(m_Def.tips[static_cast<size_t>(m_TipIndex)].GetText());
            text.area = area(m_Def.tipTextArea);
            text.color = g_HUDColor.GetNormalColor(1.0f);
            text.fontId = m_Def.tipTextFont;
            text.format = TextFormat::Get(TextFormat::H_CENTER, TextFormat::V_CENTER, 0, 1, 0);
            g_WindowPainter.PaintText(text);
        }
        PaintNamedBrush(m_Def.tipOverlay, area(m_Def.tipBackdropArea), white);
    }
    PaintNamedBrush(m_Def.barBackdrop, area(m_Def.barBackdropArea), white);
    const Rectangle bar = area(m_Def.barProgressArea);
    // The width is taken after scaling, so it is in real pixels: a bar 400 wide at 0.5 is filled
    // for 200. Fractions are dropped, so at 0.001 the result is 0 and the brush is not painted at
    // all.
    const int filled = static_cast<int>(static_cast<float>(bar.m_Right - bar.m_Left) * m_Progress);
    if (filled > 0)
    {
        PaintNamedBrush(m_Def.barProgress, Rectangle(bar.m_Left, bar.m_Top, bar.m_Left + filled, bar.m_Bottom),
                        g_HUDColor.GetLoadBarProgressColor(m_Progress, 1.0f));
    }
    PaintNamedBrush(m_Def.barOverlay, area(m_Def.barBackdropArea), white);
    if (!isExclusive)
    {
        PaintNamedBrush(m_CharacterBrushName, area(m_Def.characterArea), white);
    }
    g_WindowPainter.EndRender();
}

} // namespace Yarv
