#include "Engine/Render/Texture/TextureBackgroundLoader.h"

#include "Engine/Core/Settings.h"

namespace Yarv
{

namespace
{
bool s_IsRunning = false;
}

void TextureBackgroundLoader::Start(Platform::WindowHandle)
{
    s_IsRunning = Settings::GetBool(SettingIndex::IsTextureBackgroundLoadingOn);
}

void TextureBackgroundLoader::Stop()
{
    s_IsRunning = false;
}

void TextureBackgroundLoader::Collect() {}

bool TextureBackgroundLoader::IsRunning()
{
    return s_IsRunning;
}

} // namespace Yarv
