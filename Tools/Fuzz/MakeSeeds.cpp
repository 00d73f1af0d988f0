// Writes the seed corpora of the fuzz targets: a sample record in every form the readers take.
//   MakeSeeds <Tools/Fuzz/Corpus folder>

#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/CacheArchive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Tools/Fuzz/FuzzRecord.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace Yarv;

namespace
{

std::wstring Widen(const std::string& text)
{
    // The returned string is built from this array up to its first zero, so nothing refers to the
    // buffer once the call ends.
    wchar_t wide[1024];
    Platform::Utf8ToWide(wide, 1024, text.c_str());
    return wide;
}

// Returns the bytes unchanged, whitespace and zeros included. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadAll(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // An existing file is replaced, but a missing folder is not created.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A tetrahedron with one material and two named points: every block of a mesh file, kept small.
void BuildSampleMesh(Mesh::Data& data)
{
    const Vector3 corners[4] = {{0.0f, 2.0f, 0.0f}, {-1.0f, -1.0f, 1.0f}, {1.0f, -1.0f, 1.0f}, {0.0f, -1.0f, -1.5f}};
    data.m_Vertices.Resize(4, false);
    for (const Vector3& corner : corners)
    {
        Mesh::Vertex vertex;
        vertex.position = corner;
        // The origin lies inside the tetrahedron, so a corner's own direction serves as its
        // outward normal: (0, 2, 0) gives (0, 1, 0).
        vertex.normal = corner.GetNormalized();
        vertex.u0 = vertex.u1 = 0.5f;
        data.m_Vertices.PushBack(vertex);
    }
    data.m_Triangles.Resize(4, false);
    // The first three numbers pick corners, ordered so that the cross product of a face's edges
    // points outwards; keep that order when changing a face. The fourth is 0 on the three sides
    // and -1 on the base, so the seed holds both values.
    data.m_Triangles.PushBack({0, 1, 2, 0});
    data.m_Triangles.PushBack({0, 2, 3, 0});
    data.m_Triangles.PushBack({0, 3, 1, 0});
    data.m_Triangles.PushBack({1, 3, 2, -1});
    data.m_Materials.Resize(1, false);
    Mesh::Material& material = *data.m_Materials.PushBackDefault();
    material.diffuseTextureFileName = L"Sample.dds";
    material.teamColorTextureFileName = L"TeamLogo.dds";
    material.Diffuse = Color(0.8f, 0.8f, 0.8f, 1.0f);
    data.m_Points.Resize(2, false);
    data.m_Points.PushBackDefault()->m_DataString = L"Weapon-0";
    Mesh::Point& exhaust = *data.m_Points.PushBackDefault();
    exhaust.m_DataString = L"Exhaust";
    exhaust.m_Position = Vector3(0.0f, -1.0f, -1.5f);
    data.ComputeBounds();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string corpus = argv[1];
    FileArchiveSystem system;

    // Text, with and without the bit-exact form (the first byte of a text input chooses it).
    for (const bool isBitExact : {false, true})
    {
        const std::string path = corpus + "/text/sample.tmp";
        FileArchive* pArchive = system.OpenForWrite(Widen(path).c_str(), FileArchiveSystem::KIND_TEXT, isBitExact);
        Fuzz::SaveSample(*pArchive);
        // The archive is closed before ReadAll opens the same path, so that the seed gets the
        // whole file.
        system.CloseArchive(pArchive);
        // Built from a count and a character, because a string made from a literal zero byte would
        // come out empty.
        std::string input(1, isBitExact ? '\x01' : '\x00');
        input += ReadAll(path);
        WriteAll(corpus + (isBitExact ? "/text/bit-exact" : "/text/decimals"), input);
        // The scratch file sits inside the corpus folder, so it must go or it would count as a
        // seed itself.
        remove(path.c_str());
    }

    // Binary: the body after the header.
    {
        const std::string path = corpus + "/binary/sample.tmp";
        FileArchive* pArchive = system.OpenForWrite(Widen(path).c_str(), FileArchiveSystem::KIND_BINARY, false);
        Fuzz::SaveSample(*pArchive);
        system.CloseArchive(pArchive);
        // Drops the first four bytes: a file of 104 bytes gives a seed of 100. With fewer than
        // four bytes, substr throws.
        WriteAll(corpus + "/binary/sample", ReadAll(path).substr(4));
        remove(path.c_str());
    }

    BitStreamArchive stream;
    Fuzz::SaveSample(stream);
    // The size is passed explicitly because the packed bytes can include zeros, which would
    // otherwise cut the seed short.
    WriteAll(corpus + "/bitstream/sample",
             std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<size_t>(stream.GetSize())));

    // Meshes in each form, the whole file after the first byte that chooses the float form.
    {
        Mesh mesh(Mesh::TextureLoadInfo{});
        BuildSampleMesh(mesh.GetData());
        const struct
        {
            const char* name;
            int kind;
            bool isBitExact;
        } FORMS[] = {
            {"binary", FileArchiveSystem::KIND_BINARY, false},
            {"decimals", FileArchiveSystem::KIND_TEXT, false},
            {"bit-exact", FileArchiveSystem::KIND_TEXT, true},
        };
        for (const auto& form : FORMS)
        {
            const std::string path = corpus + "/mesh/sample.tmp";
            FileArchive* pArchive = system.OpenForWrite(Widen(path).c_str(), form.kind, form.isBitExact);
            mesh.SaveData(*pArchive);
            system.CloseArchive(pArchive);
            // The binary form gets a zero byte too, since the mesh target strips one byte whatever
            // the form. The file header stays, as that target opens the rest as a file.
            WriteAll(corpus + "/mesh/" + form.name, std::string(1, form.isBitExact ? '\x01' : '\x00') + ReadAll(path));
            remove(path.c_str());
        }
    }

    CacheArchive cache;
    // The cache archive is given the seed's final path, so there is no scratch file or leading
    // byte here.
    cache.BeginWrite(Widen(corpus + "/cache/sample").c_str());
    Fuzz::SaveSample(cache);
    cache.EndWrite();
    return 0;
}
