#pragma once

#include "Engine/Archive/Archivable.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Yarv
{

class Archive;

namespace Fuzz
{

// A record that reads every kind of value the archives know, nested blocks, counted lists into
// fixed and growable containers, enums by name and a loop vector: what a data file, a save or a
// command asks of a reader.
class FuzzRecord : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// Fills a record with sample values and saves it: the seeds of the corpora are made this way.
void SaveSample(Archive& archive);

// The input as a file of its own, for the readers that read files.
std::wstring WriteInputFile(const char* suffix, const uint8_t* data, size_t size);
void RemoveInputFile(const std::wstring& path);

} // namespace Fuzz

} // namespace Yarv
