/*
 * Packs the optional texts of an assay record into its fixed-size block. Serialize starts from a
 * zeroed block and passes the fields in offset order to two helpers, one copying a whole text and
 * one picking characters by position. The first field that does not fit ends the chain, and the
 * partly filled block is dropped.
 */
#include "protocol/SAssayInfo.h"

#include <initializer_list>

namespace Quenrix {

namespace {

// Copies `text` at `offset`, failing when it would run into the next field.
bool PutText(SAssayInfo::Block& block, const std::optional<std::string>& text, std::size_t offset,
             std::size_t room)
{
    if (!text)
        return true;
    if (text->size() > room)
        return false;
    for (std::size_t i = 0; i < text->size(); ++i)
        block[offset + i] = static_cast<std::uint8_t>((*text)[i]);
    return true;
}

// Copies the characters at the given positions of `text` to consecutive bytes.
bool PutPicked(SAssayInfo::Block& block, const std::optional<std::string>& text, std::size_t offset,
               std::initializer_list<std::size_t> positions)
{
    if (!text)
        return true;
    std::size_t out = offset;
    for (std::size_t position : positions) {
        // An empty text fails here although an absent one passes; characters at unlisted positions
        // are ignored.
        if (position >= text->size())
            return false;
        block[out++] = static_cast<std::uint8_t>((*text)[position]);
    }
    return true;
}

} // namespace

std::optional<SAssayInfo::Block> SAssayInfo::Serialize() const
{
    Block block{};
    // The expiry positions step over the separators, so 31.12.25 is stored as 311225.
    bool ok = PutText(block, szSerial, 0, 9)
              && PutPicked(block, szExpiryDate, 9, {0, 1, 3, 4, 6, 7})
              && PutText(block, szLot, 15, 7) && PutPicked(block, szCartridgeVersion, 22, {0, 1})
              && PutPicked(block, szDiseaseCode, 24, {0, 1}) && PutPicked(block, szStarted, 26, {0})
              && PutPicked(block, szFinished, 27, {0}) && PutText(block, szResult, 28, 4)
              && PutText(block, szSampleId, 32, 20);
    if (!ok)
        return std::nullopt;
    return block;
}

} // namespace Quenrix
