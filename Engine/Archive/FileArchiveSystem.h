#pragma once

namespace Yarv
{

// Opens archive files of either form and tells them apart by their header.
class FileArchiveSystem
{
};

} // namespace Yarv
