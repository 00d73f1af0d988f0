/*
 * Opens font files through one shared FreeType library, measures and renders single characters,
 * and finds installed fonts by name. FontFace::Open starts the library on first use, sizes the
 * face and reads its metrics. GetAdvance and RenderGlyph then load one character into the face's
 * glyph slot and read the result from there; each load overwrites that slot, so one FontFace must
 * not be used from two threads at once. FindInstalledFontFile reduces names to letters and digits
 * and walks the font folders until a file's stem matches.
 */
#include "Engine/Platform/FontRasterizer.h"

#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <ft2build.h>
#include <mutex>
#include <sys/stat.h>
#include FT_FREETYPE_H

namespace Yarv::Platform
{

namespace
{

std::mutex s_LibraryMutex;
FT_Library s_Library = nullptr;

// Created on first use under the lock, so two threads opening fonts cannot both start FreeType. A
// failed start leaves null, and the next call tries again.
FT_Library GetLibrary()
{
    std::lock_guard<std::mutex> lock(s_LibraryMutex);
    if (s_Library == nullptr && FT_Init_FreeType(&s_Library) != 0)
    {
        s_Library = nullptr;
    }
    return s_Library;
}

// FreeType gives these lengths in 1/64 pixel. Adding half a pixel (32) before the shift rounds to
// nearest: 100 gives 132 >> 6 = 2, and 90 gives 122 >> 6 = 1.
int RoundFixed(FT_Pos value)
{
    return static_cast<int>((value + 32) >> 6);
}

// "DejaVu Sans Bold" and "DejaVuSans-Bold" both become "dejavusansbold". The casts to unsigned
// char are needed because isalnum and tolower are undefined for negative char values.
std::string NormalizeName(const std::string& name)
{
    std::string result;
    for (char character : name)
    {
        if (std::isalnum(static_cast<unsigned char>(character)) != 0)
        {
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
        }
    }
    return result;
}

// The last dot counts, so "A.b.TTF" gives the stem "A.b". The stem is left alone when the result
// is false.
bool HasFontExtension(const std::string& fileName, std::string& stem)
{
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
    {
        return false;
    }
    std::string extension = fileName.substr(dot + 1);
    for (char& character : extension)
    {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    if (extension != "ttf" && extension != "otf")
    {
        return false;
    }
    stem = fileName.substr(0, dot);
    return true;
}

// Depth-first over a folder, a few levels deep, in name order so that the same file wins on every
// run.
bool SearchFolder(const std::string& folder, const std::string& wanted, int depth, std::string& path)
{
    // The starting folder has depth 0, so folders up to four levels below it are read. As stat
    // follows links, this limit also ends a loop of linked folders.
    if (depth > 4)
    {
        return false;
    }
    struct dirent** ppEntries = nullptr;
    const int count = scandir(folder.c_str(), &ppEntries, nullptr, alphasort);
    if (count < 0)
    {
        return false;
    }
    bool isFound = false;
    std::vector<std::string> subFolders;
    for (int i = 0; i < count; ++i)
    {
        const std::string name = ppEntries[i]->d_name;
        free(ppEntries[i]);
        // No break after a match: scandir allocates every entry separately, and the loop must
        // reach the end to free them all.
        if (isFound || name == "." || name == "..")
        {
            continue;
        }
        const std::string full = folder + "/" + name;
        struct stat info;
        if (stat(full.c_str(), &info) != 0)
        {
            continue;
        }
        std::string stem;
        if (S_ISDIR(info.st_mode))
        {
            subFolders.push_back(full);
        }
        else if (S_ISREG(info.st_mode) && HasFontExtension(name, stem) && NormalizeName(stem) == wanted)
        {
            path = full;
            isFound = true;
        }
    }
    free(ppEntries);
    // Subfolders wait until the folder's own files are done, so a match directly in the folder
    // wins over a deeper one.
    for (size_t i = 0; i < subFolders.size() && !isFound; ++i)
    {
        isFound = SearchFolder(subFolders[i], wanted, depth + 1, path);
    }
    return isFound;
}

} // namespace

FontFace* FontFace::Open(const char* path, int pixelHeight, std::string& error)
{
    FT_Library library = GetLibrary();
    if (library == nullptr)
    {
        error = "FreeType could not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path, 0, &face) != 0)
    {
        error = "not a readable font file";
        return nullptr;
    }
    // Must come before the metrics are read, since they are those of the chosen size. A height of
    // zero or less becomes 1; the width 0 means the same as the height.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight > 0 ? pixelHeight : 1)) != 0)
    {
        FT_Done_Face(face);
        error = "the face has no size of that height";
        return nullptr;
    }
    FontFace* pFontFace = new FontFace;
    pFontFace->m_pFace = face;
    pFontFace->m_Ascent = RoundFixed(face->size->metrics.ascender);
    // FreeType's descender is negative below the baseline: -320 is -5 pixels, stored as 5.
    pFontFace->m_Descent = -RoundFixed(face->size->metrics.descender);
    pFontFace->m_FamilyName = face->family_name != nullptr ? face->family_name : "";
    return pFontFace;
}

FontFace::~FontFace()
{
    FT_Done_Face(static_cast<FT_Face>(m_pFace));
}

int FontFace::GetAdvance(uint32_t character)
{
    FT_Face face = static_cast<FT_Face>(m_pFace);
    if (FT_Load_Char(face, character, FT_LOAD_DEFAULT) != 0)
    {
        return 0;
    }
    return RoundFixed(face->glyph->advance.x);
}

bool FontFace::RenderGlyph(uint32_t character, GlyphBitmap& glyph)
{
    FT_Face face = static_cast<FT_Face>(m_pFace);
    if (FT_Load_Char(face, character, FT_LOAD_RENDER) != 0)
    {
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Other modes, such as 1-bit bitmaps embedded in a font, do not hold one byte per pixel and
    // cannot be copied below. An empty bitmap, as for a blank, passes and still delivers its
    // advance.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width > 0)
    {
        return false;
    }
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = RoundFixed(slot->advance.x);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
    for (int y = 0; y < glyph.height; ++y)
    {
        // Source rows are pitch bytes apart, which may differ from the width; the copy is packed.
        // With width 5 and pitch 8, row 2 is read from byte 16 and stored from index 10.
        const unsigned char* pRow = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x)
        {
            glyph.coverage[static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + static_cast<size_t>(x)] =
                pRow[x];
        }
    }
    return true;
}

bool FindInstalledFontFile(const char* typeFaceName, std::string& path)
{
    if (typeFaceName == nullptr)
    {
        return false;
    }
    const std::string wanted = NormalizeName(typeFaceName);
    // A name without letters or digits would otherwise match a file whose stem also reduces to
    // nothing.
    if (wanted.empty())
    {
        return false;
    }
    std::vector<std::string> folders;
    const char* pDataHome = std::getenv("XDG_DATA_HOME");
    const char* pHome = std::getenv("HOME");
    if (pDataHome != nullptr && pDataHome[0] != '\0')
    {
        folders.push_back(std::string(pDataHome) + "/fonts");
    }
    if (pHome != nullptr && pHome[0] != '\0')
    {
        folders.push_back(std::string(pHome) + "/.local/share/fonts");
        folders.push_back(std::string(pHome) + "/.fonts");
    }
    folders.push_back("/usr/local/share/fonts");
    folders.push_back("/usr/share/fonts");
    // The user's folders come first, so a personal copy wins over the system's. A folder that does
    // not exist just yields no match.
    for (const std::string& folder : folders)
    {
        if (SearchFolder(folder, wanted, 0, path))
        {
            return true;
        }
    }
    return false;
}

} // namespace Yarv::Platform
