#pragma once

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Platform/Os.h"
#include "Tests/Support/ReportRecorder.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Yarv::Testing
{

using Bytes = std::vector<unsigned char>;

inline Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream stream(path, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline std::string ToText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A scratch folder with one archive file in it, written and read through a file archive system of
// its own.
class ArchiveFile
{
public:
    explicit ArchiveFile(const char* name = "archive.txt") : m_Path(m_Folder.GetPath() + "/" + name)
    {
        wchar_t widePath[1024];
        Platform::Utf8ToWide(widePath, 1024, m_Path.c_str());
        m_WidePath = widePath;
    }

    ~ArchiveFile() { Close(); }

    FileArchive& OpenForWrite(int kind, bool isBitExact = false)
    {
        Close();
        m_pArchive = m_System.OpenForWrite(m_WidePath.c_str(), kind, isBitExact);
        return *m_pArchive;
    }

    FileArchive* OpenForRead(bool isBitExact = false)
    {
        Close();
        m_pArchive = m_System.OpenForRead(m_WidePath.c_str(), isBitExact);
        return m_pArchive;
    }

    void Close() { m_System.CloseArchive(m_pArchive); }

    // The file's text after the byte order mark and the header line, with CR LF kept.
    std::string GetBody() const
    {
        const std::string text = ToText(ReadFileBytes(m_Path));
        const std::string header = "\xEF\xBB\xBFTXT\r\n";
        return text.compare(0, header.size(), header) == 0 ? text.substr(header.size()) : text;
    }

    // Writes a text archive of the header and the given body (LF line ends, no byte order mark).
    void SetBody(const std::string& body) const { WriteFileBytes(m_Path, ToBytes("TXT\n" + body)); }

    const std::string& GetPath() const { return m_Path; }
    const wchar_t* GetWidePath() const { return m_WidePath.c_str(); }
    FileArchiveSystem& GetSystem() { return m_System; }

private:
    TemporaryFolder m_Folder;
    std::string m_Path;
    std::wstring m_WidePath;
    FileArchiveSystem m_System;
    FileArchive* m_pArchive = nullptr;
};

} // namespace Yarv::Testing
