/*
 * Finds a texture by walking a list of names already asked for, and takes a reference from the
 * texture system only on a miss; Release must empty the list before destruction, which the
 * destructor asserts.
 */
#include "Kt/Render/NamedTextureCache.h"

#include "Engine/Debug/Report.h"
#include "Engine/Render/Texture/TextureSystem.h"

namespace Yarv
{

NamedTextureCache::~NamedTextureCache()
{
    ASSERT(m_Entries.empty());
}

FileTexture* NamedTextureCache::Get(const wchar_t* name)
{
    if (name == nullptr || name[0] == L'\0')
    {
        return nullptr;
    }
    for (const Entry& entry : m_Entries)
    {
        if (entry.name == name)
        {
            return entry.pTexture;
        }
    }
    Entry entry;
    entry.name = name;
    entry.pTexture = g_TextureSystem.GetFileTexture(name, true);
    // Stored even when null, so a repeated miss ends in the loop above.
    m_Entries.push_back(entry);
    return entry.pTexture;
}

void NamedTextureCache::Release()
{
    for (Entry& entry : m_Entries)
    {
        if (entry.pTexture != nullptr)
        {
            g_TextureSystem.ReleaseFileTexture(entry.pTexture);
        }
    }
    m_Entries.clear();
}

} // namespace Yarv
