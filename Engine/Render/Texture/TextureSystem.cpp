#include "Engine/Render/Texture/TextureSystem.h"

namespace Yarv
{

TextureSystem g_TextureSystem;

bool TextureSystem::Setup()
{
    m_IsStartedUp = true;
    return true;
}

void TextureSystem::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
}

void TextureSystem::ReloadTextures() {}

} // namespace Yarv
