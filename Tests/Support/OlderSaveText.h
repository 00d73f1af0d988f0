#pragma once

#include <string>

namespace Yarv::Testing
{

// A text save's every block "lastDetectedEntityGroup" (a well's contents as the local player last
// saw them) in the form saves before version 32 wrote: a list of entity ids, here the one id given,
// or none for an id below 0. Returns how many blocks it rewrote through blockCount.
inline std::string WithOlderWellContents(std::string text, int entityID, int& blockCount)
{
    const std::string label = "lastDetectedEntityGroup";
    const std::string lineEnd = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    blockCount = 0;
    for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + label.size()))
    {
        const size_t lineStart = text.rfind('\n', at) + 1;
        const std::string indent = text.substr(lineStart, at - lineStart) + "\t";
        const size_t bodyStart = text.find('\n', at) + 1;
        size_t bodyEnd = bodyStart;
        while (bodyEnd < text.size() && text.compare(bodyEnd, indent.size(), indent) == 0)
        {
            const size_t next = text.find('\n', bodyEnd);
            bodyEnd = next == std::string::npos ? text.size() : next + 1;
        }
        std::string body = indent + "numEntities " + (entityID >= 0 ? "1" : "0") + lineEnd;
        if (entityID >= 0)
        {
            body += indent + "id " + std::to_string(entityID) + lineEnd;
        }
        text.replace(bodyStart, bodyEnd - bodyStart, body);
        ++blockCount;
    }
    return text;
}

} // namespace Yarv::Testing
