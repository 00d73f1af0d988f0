/*
 * Scatters star sprites over a sphere and draws them as additive billboards whose alpha dips while
 * they blink. Load fills m_Data, which PlaceStars, Update and Render depend on. PlaceStars copies
 * distance and size into each star, so a later change to those settings shows only once it has run
 * again, while the blink settings are read afresh in Update. Render only reads the blink state.
 * Release has to come before destruction and before a second Load, since both assert that no
 * textures are held.
 */
#include "Kt/Render/Starscape.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Kt/Render/GalaxyCamera.h"

namespace Yarv
{

void Starscape::Data::Fields(ArchiveFields& fields)
{
    fields.Float(L"starWidth", starWidth);
    fields.Float(L"starHeight", starHeight);
    fields.Float(L"starDistance", starDistance);
    fields.Float(L"starBlinksPerSecond", starBlinksPerSecond);
    fields.Float(L"starFadeDuration", starFadeDuration);
    for (int i = 0; i < MAX_TEXTURES; ++i)
    {
        // The key carries the slot number, from starTextureName:0 to starTextureName:9.
        fields.Text(String::FormatStatic(L"starTextureName:%d", i), starTextureNames[i]);
    }
}

Starscape::~Starscape()
{
    ASSERT(m_Textures.Size() == 0);
}

void Starscape::Load(RandomStream& stream, bool isLoadingTextures)
{
    FilePath path;
    if (g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, DATA_FILE_NAME, true))
    {
        // Reading goes into a copy, so a read that fails halfway leaves m_Data as it was.
        Data data = m_Data;
        if (g_Core.GetFileArchiveSystem().ReadArchivable(path.GetText(), data))
        {
            m_Data = data;
        }
    }
    // Stars are placed before the early return, so the stream gives up the same draws whether or
    // not textures are loaded.
    PlaceStars(stream);
    ASSERT(m_Textures.Size() == 0);
    if (!isLoadingTextures)
    {
        return;
    }
    for (int i = 0; i < MAX_TEXTURES; ++i)
    {
        // Empty slots are skipped and the list closes up: names in slots 0 and 3 become textures 0
        // and 1.
        if (!m_Data.starTextureNames[i].IsEmpty())
        {
            m_Textures.PushBack(g_TextureSystem.GetFileTexture(m_Data.starTextureNames[i].GetText(), true));
        }
    }
}

void Starscape::PlaceStars(RandomStream& stream)
{
    for (int i = 0; i < STAR_COUNT; ++i)
    {
        Star& star = m_Stars[i];
        // A direction drawn inside the cube and made unit length; the origin itself is drawn again.
        Vector3 direction;
        // The limit is on the squared length, so vectors shorter than 0.001 are rejected and
        // Normalize never divides by almost nothing.
        do
        {
            direction.x = stream.GetFloat(-1.0f, 1.0f);
            direction.y = stream.GetFloat(-1.0f, 1.0f);
            direction.z = stream.GetFloat(-1.0f, 1.0f);
        } while (direction.GetLengthSquared() < 1e-6f);
        direction.Normalize();
        star = Star();
        star.position = direction * m_Data.starDistance;
        star.width = m_Data.starWidth;
        star.height = m_Data.starHeight;
    }
}

void Starscape::Release()
{
    for (int i = 0; i < m_Textures.Size(); ++i)
    {
        if (m_Textures[i] != nullptr)
        {
            g_TextureSystem.ReleaseFileTexture(m_Textures[i]);
        }
    }
    m_Textures.Clear();
}

void Starscape::Update(RandomStream& stream, float seconds)
{
    // Guards the division below; at zero or less no new blink starts, but running ones still
    // finish.
    if (m_Data.starBlinksPerSecond > 0.0f)
    {
        const float interval = 1.0f / m_Data.starBlinksPerSecond;
        m_BlinkAccumulator += seconds;
        // At 20 blinks per second the interval is 0.05, so a step of 0.12 makes two picks and
        // carries about 0.02 over. A pick that lands on a blinking star is spent without effect.
        while (m_BlinkAccumulator > interval)
        {
            Star& star = m_Stars[stream.GetIndex(STAR_COUNT)];
            if (!star.isBlinking)
            {
                star.isBlinking = true;
                star.blinkTime = 0.0f;
                star.blinkValue = 0.0f;
            }
            m_BlinkAccumulator -= interval;
        }
    }
    const float fade = m_Data.starFadeDuration;
    for (int i = 0; i < STAR_COUNT; ++i)
    {
        Star& star = m_Stars[i];
        if (!star.isBlinking)
        {
            continue;
        }
        star.blinkTime += seconds;
        // With a fade of 1, a blinkTime of 0.25 gives 0.25, 1.5 gives 0.5 on the way back, and 2
        // ends the blink. A fade of 0 fails both tests, so nothing is divided by it.
        if (star.blinkTime < fade)
        {
            star.blinkValue = star.blinkTime / fade;
        }
        else if (star.blinkTime - fade < fade)
        {
            star.blinkValue = 1.0f - (star.blinkTime - fade) / fade;
        }
        else
        {
            star.isBlinking = false;
            star.blinkValue = 0.0f;
        }
    }
}

void Starscape::Render(const GalaxyCamera& camera) const
{
    const int textureCount = m_Textures.Size();
    const int perTexture = GetStarsPerTexture(textureCount);
    const Matrix33& rotation = camera.GetBasis().rotation;
    const Billboard::Axes axes{rotation.GetRow(0), rotation.GetRow(1)};
    const Billboard::AnchorOffsets offsets = Billboard::GetAnchorOffsets(Billboard::ANCHOR_CENTER);
    for (int k = 0; k < textureCount; ++k)
    {
        // The stars of a null texture are left out, not handed to another texture.
        if (m_Textures[k] == nullptr)
        {
            continue;
        }
        g_Prim3D.Start(Primative::TRIANGLE, camera.GetViewProjection(), PipelineEffectID::PARTICLE_ADDITIVE,
                       m_Textures[k]);
        // Three textures get 16 stars each: 0 to 15, 16 to 31 and 32 to 47.
        for (int i = k * perTexture; i < (k + 1) * perTexture; ++i)
        {
            const Star& star = m_Stars[i];
            const float alpha = star.isBlinking ? 1.0f - star.blinkValue : 1.0f;
            Billboard::Render(star.position, axes, offsets, star.width, star.height, Color(1.0f, 1.0f, 1.0f, alpha));
        }
        g_Prim3D.Stop();
    }
}

} // namespace Yarv
