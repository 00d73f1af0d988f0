/*
 * Places halo sprites along the line from the nearest star's screen point through the screen
 * centre and fades them as one. Load reads weights and halos into temporaries, commits them once
 * the whole file has read, and then takes the textures; Release gives those back and must run
 * before another Load or the destructor, which both assert an empty list. Render multiplies three
 * factors into a target alpha, moves m_Alpha toward it by elapsed time, and draws each textured
 * halo with the result. The static helpers hold the arithmetic and touch no state.
 */
#include "Kt/Render/LensFlare.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/PipelineEffect/PipelineEffectTypes.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/Texture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/VisibilitySystem.h"

#include <algorithm>
#include <cmath>

namespace Yarv
{

LensFlare g_LensFlare;

namespace
{

// The file: the five weights, then the halos.
class LensFlareFile : public Archivable
{
public:
    // Both references are filled in place, so the caller's objects must outlive this reader.
    LensFlareFile(LensFlare::SizeScales& scales, std::vector<LensFlare::Halo>& halos) : m_Scales(scales), m_Halos(halos)
    {
    }

    void Load(Archive& archive) override
    {
        archive.ReadFloat(L"planetModuleSizeScale", m_Scales.planetModule);
        archive.ReadFloat(L"capitalShipSizeScale", m_Scales.capitalShip);
        archive.ReadFloat(L"frigateSizeScale", m_Scales.frigate);
        archive.ReadFloat(L"planetSizeScale", m_Scales.planet);
        archive.ReadFloat(L"fighterSizeScale", m_Scales.fighter);
        int count = 0;
        archive.ReadInt(L"numHalos", count);
        // A negative count would turn into a huge size_t here; clamped to 0 it reserves nothing,
        // and the loop below does not run either.
        m_Halos.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
        {
            // The halo is built in the list first and read there, so nothing is copied afterwards.
            m_Halos.emplace_back();
            archive.ReadBlock(L"halo", m_Halos.back());
        }
    }

    void Save(Archive&) const override {}

private:
    LensFlare::SizeScales& m_Scales;
    std::vector<LensFlare::Halo>& m_Halos;
};

// A record keeps its last values, so its screen fields count only when stamped with this frame and
// marked as projected.
bool IsScreenRecordValid(const RenderCameraRecord& record, uint32_t frame)
{
    return record.screenFrame == frame && record.isProjected;
}

LensFlare::ScreenRect GetScreenRect(const RenderCameraRecord& record)
{
    LensFlare::ScreenRect rect;
    rect.left = record.screenX - record.screenSize / 2;
    rect.top = record.screenY - record.screenSize / 2;
    // Right and bottom come from left and top plus the full size, so an odd size is not shortened
    // by the halving: size 5 at x 100 gives 98 to 103.
    rect.right = rect.left + record.screenSize;
    rect.bottom = rect.top + record.screenSize;
    return rect;
}

} // namespace

// Reads only the described fields; m_pTexture stays null until LensFlare::Load takes it.
void LensFlare::Halo::Load(Archive& archive)
{
    // The limit of 256 matches the FixedString<256> behind textureName, and Save uses the same
    // figure; change all three together.
    archive.ReadString(L"textureName", textureName.GetText(), 256);
    archive.ReadFloat(L"lengthScale", lengthScale);
    archive.ReadFloat(L"imageScale", imageScale);
    archive.ReadColor(L"imageColor", imageColor);
}

void LensFlare::Halo::Save(Archive& archive) const
{
    archive.WriteString(L"textureName", textureName.GetText(), 256);
    archive.WriteFloat(L"lengthScale", lengthScale);
    archive.WriteFloat(L"imageScale", imageScale);
    archive.WriteColor(L"imageColor", imageColor);
}

LensFlare::~LensFlare()
{
    // Halos left here would still hold textures taken from the texture system, so Release has to
    // come first.
    ASSERT_TEXT(m_Halos.empty(), L"m_halos.Size() == 0");
}

void LensFlare::Load()
{
    ASSERT_TEXT(m_Halos.empty(), L"m_halos.Size() == 0");
    FilePath path;
    if (!g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, DATA_FILE_NAME, true))
    {
        return;
    }
    // Reading goes into copies so that a file that fails halfway leaves the current weights and
    // the empty halo list as they were.
    SizeScales scales = m_SizeScales;
    std::vector<Halo> halos;
    LensFlareFile file(scales, halos);
    if (!g_Core.GetFileArchiveSystem().ReadArchivable(path.GetText(), file))
    {
        return;
    }
    m_SizeScales = scales;
    m_Halos = std::move(halos);
    // A game whose frames reach no screen takes no texture.
    if (!g_Core.IsDrawing())
    {
        return;
    }
    for (Halo& halo : m_Halos)
    {
        // Overwriting a pointer already held would lose a texture that Release has to give back.
        ASSERT_TEXT(halo.m_pTexture == nullptr, L"m_texture == NULL");
        halo.m_pTexture = g_TextureSystem.GetFileTexture(halo.textureName.GetText(), true);
    }
}

// Gives back each texture once and empties the list, which makes a new Load possible. The weights,
// m_Alpha and m_LastFadeTime are kept, so fading resumes from the old alpha.
void LensFlare::Release()
{
    for (Halo& halo : m_Halos)
    {
        if (halo.m_pTexture != nullptr)
        {
            g_TextureSystem.ReleaseFileTexture(halo.m_pTexture);
            halo.m_pTexture = nullptr;
        }
    }
    m_Halos.clear();
}

// Takes the length of [e0, e1] and cuts off what sticks out on either side. With the star at 100
// to 200 and a cover at 150 to 300, 150 - 0 - 100 leaves 50, a coverage of 0.5. Intervals that do
// not meet come out negative and are raised to 0.
float LensFlare::GetCoverage(float s0, float s1, float e0, float e1)
{
    if (s1 - s0 <= 0.0f)
    {
        return 0.0f;
    }
    const float inside = (e1 - e0) - std::max(0.0f, s0 - e0) - std::max(0.0f, e1 - s1);
    return std::max(0.0f, inside) / (s1 - s0);
}

// Measures the star's distance from the centre in units of the centre-to-corner distance. A star
// in the corner has r = 1 and gets 0.1 / 0.6, about 0.17; a star at the centre gets 1.83, clamped
// to 1.
float LensFlare::GetEdgeAlpha(int starX, int starY, int screenWidth, int screenHeight)
{
    const float centerX = static_cast<float>(screenWidth / 2);
    const float centerY = static_cast<float>(screenHeight / 2);
    const float centerLength = Math::Sqrt(centerX * centerX + centerY * centerY);
    const float dx = static_cast<float>(starX) - centerX;
    const float dy = static_cast<float>(starY) - centerY;
    // A screen of no size has no centre distance to divide by; r is then 0 and the alpha 1.
    const float r = centerLength <= 0.01f ? 0.0f : Math::Sqrt(dx * dx + dy * dy) / centerLength;
    return Math::Clamp((1.1f - r) / (1.1f - 0.5f), 0.0f, 1.0f);
}

// The min and max stop the step at the target, so a long frame cannot overshoot or swing back and
// forth. In 0.1 seconds the step is 0.3: 0.2 rises to 0.5, while 0.8 stops at a target of 1.
float LensFlare::StepAlpha(float alpha, float target, float seconds)
{
    const float step = FADE_RATE * seconds;
    if (alpha < target)
    {
        return std::min(alpha + step, target);
    }
    if (alpha > target)
    {
        return std::max(alpha - step, target);
    }
    return alpha;
}

// On a 1920 by 1080 screen with the star at (1440, 540), a lengthScale of -0.5 gives an offset of
// -240. A 256-pixel texture at imageScale 0.5 is 128 wide, so the halo runs from x 656 to 784 and
// from y 476 to 604.
LensFlare::ScreenRect LensFlare::PlaceHalo(int starX, int starY, int screenWidth, int screenHeight, float lengthScale,
                                           int textureWidth, int textureHeight, float imageScale)
{
    const int centerX = screenWidth / 2;
    const int centerY = screenHeight / 2;
    // Up is positive here, as on the screen's own axes.
    float vx = static_cast<float>(starX - centerX);
    float vy = static_cast<float>(centerY - starY);
    const float length = Math::Sqrt(vx * vx + vy * vy);
    // A star exactly at the centre has no direction; the vector stays zero and every halo lands on
    // the centre.
    if (length > 0.01f)
    {
        vx /= length;
        vy /= length;
    }
    const int offsetX = static_cast<int>(vx * (lengthScale * length));
    const int offsetY = static_cast<int>(vy * (lengthScale * length));
    const int width = static_cast<int>(static_cast<float>(textureWidth) * imageScale);
    const int height = static_cast<int>(static_cast<float>(textureHeight) * imageScale);
    ScreenRect rect;
    rect.left = centerX + offsetX - width / 2;
    // The vertical offset is subtracted because pixel rows count downward while vy counts upward.
    rect.top = centerY - offsetY - height / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

// The first match wins, and an entity without a definition can still match by its kind tests.
// Kinds not listed count in full.
float LensFlare::GetSizeScale(const Entity& entity) const
{
    const EntityType::Enum type =
        entity.GetEntityDef() != nullptr ? entity.GetEntityDef()->GetEntityType() : EntityType::Invalid;
    if (type == EntityType::CapitalShip)
    {
        return m_SizeScales.capitalShip;
    }
    if (entity.IsPlanetModuleKind())
    {
        return m_SizeScales.planetModule;
    }
    if (type == EntityType::Frigate)
    {
        return m_SizeScales.frigate;
    }
    if (type == EntityType::Planet)
    {
        return m_SizeScales.planet;
    }
    if (entity.IsFighterKind())
    {
        return m_SizeScales.fighter;
    }
    return 1.0f;
}

void LensFlare::Render(const Galaxy& galaxy, const VisibilitySystem& visibility, int screenWidth, int screenHeight)
{
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    const Entity* const pStar = galaxy.FindNearestStar(camera.GetPosition());
    if (pStar == nullptr || pStar == g_CameraSystem.GetMainCameraController().GetZoomTarget() ||
        pStar->GetIRenderPtr() == nullptr)
    {
        // An early return leaves m_Alpha and m_LastFadeTime alone, so the next full call steps
        // over the whole gap; at the rate of 3, a third of a second is enough to cross from 0 to
        // 1.
        return;
    }
    const uint32_t frame = visibility.GetFrameNumber();
    const int cameraID = static_cast<int>(CameraID::MainView);
    const RenderCameraRecord& starRecord = pStar->GetIRenderPtr()->GetCameraRecord(cameraID);
    if (!IsScreenRecordValid(starRecord, frame))
    {
        return;
    }
    // With no mesh in the list the target is 0, so the flare fades out instead of vanishing at
    // once.
    const float a = visibility.GetMeshList().empty() ? 0.0f : 1.0f;
    const float b = GetEdgeAlpha(starRecord.screenX, starRecord.screenY, screenWidth, screenHeight);
    float c = 1.0f;
    const ScreenRect star = GetScreenRect(starRecord);
    for (const Entity* pEntity : visibility.GetMeshList())
    {
        const IRender* const pRender = pEntity->GetIRenderPtr();
        // The star is skipped because its own rectangle would cover it completely.
        if (pEntity == pStar || pRender == nullptr || !IsScreenRecordValid(pRender->GetCameraRecord(cameraID), frame))
        {
            continue;
        }
        const ScreenRect cover = GetScreenRect(pRender->GetCameraRecord(cameraID));
        const float ox = GetCoverage(static_cast<float>(star.left), static_cast<float>(star.right),
                                     static_cast<float>(cover.left), static_cast<float>(cover.right));
        const float oy = GetCoverage(static_cast<float>(star.top), static_cast<float>(star.bottom),
                                     static_cast<float>(cover.top), static_cast<float>(cover.bottom));
        // The product of the two overlaps is the covered share of the star's square. Shares are
        // subtracted mesh by mesh: half the width at full height with weight 1 takes 0.5 off, and
        // c stops at 0.
        c = std::max(0.0f, c - ox * oy * GetSizeScale(*pEntity));
    }
    // Placeholder: the developer float "LensFlareOverrideAlpha", when above 0, replaces the target
    // here, with the developer tools.
    const double now = g_TimeSystem.GetRealTime();
    // The negative start value marks the first call, which passes no time and so leaves the alpha
    // at 0.
    const float seconds = m_LastFadeTime < 0.0 ? 0.0f : static_cast<float>(now - m_LastFadeTime);
    m_LastFadeTime = now;
    m_Alpha = StepAlpha(m_Alpha, a * b * c, seconds);

    g_Prim2D.Start(PipelineEffectID::PARTICLE_ADDITIVE);
    for (const Halo& halo : m_Halos)
    {
        // A halo has no texture when none was taken for it, as in a game that is not drawing.
        if (halo.m_pTexture == nullptr)
        {
            continue;
        }
        const ScreenRect rect =
            PlaceHalo(starRecord.screenX, starRecord.screenY, screenWidth, screenHeight, halo.lengthScale,
                      halo.m_pTexture->GetWidth(), halo.m_pTexture->GetHeight(), halo.imageScale);
        // The fade is applied to a copy, so the halo's own colour is not worn down frame by frame.
        Color color = halo.imageColor;
        color.a *= m_Alpha;
        g_Prim2D.SetTextureIfChanged(halo.m_pTexture);
        g_Prim2D.RenderRectangle(Rectangle(rect.left, rect.top, rect.right, rect.bottom), color);
    }
    g_Prim2D.Stop();
}

} // namespace Yarv
