#pragma once

#include "Engine/String/FixedString.h"

#include <vector>

namespace Yarv
{

class FileTexture;

// File textures that drawing names from entity data (a star's icon, a planet's cloud layer), taken
// from the texture system when first drawn and kept, one reference each, until Release. Nothing is
// taken before something is drawn, so a game whose frames reach no screen takes nothing.
class NamedTextureCache
{
public:
    NamedTextureCache() = default;
    ~NamedTextureCache();
    NamedTextureCache(const NamedTextureCache&) = delete;
    NamedTextureCache& operator=(const NamedTextureCache&) = delete;

    // Null for an empty name, or for a name that finds no file (looked for, and reported, once).
    FileTexture* Get(const wchar_t* name);
    void Release();
    int GetCount() const { return static_cast<int>(m_Entries.size()); }

private:
    struct Entry
    {
        FixedString<256> name;
        FileTexture* pTexture = nullptr;
    };

    std::vector<Entry> m_Entries;
};

} // namespace Yarv
