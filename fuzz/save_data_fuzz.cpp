// Feeds arbitrary bytes to the load path of a save file: the envelope decode and the JSON apply
// into the game's data asset. Bytes that are no envelope are applied as a text themselves, so the
// fuzzer reaches the JSON reader directly too. Besides the sanitizers' checks it asserts that
// whatever the asset holds afterwards saves and loads back unchanged, that a text which is not a
// JSON object changes nothing, and that no error other than the save file's own escapes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/content/FieldsJson.h"
#include "persistence/DataSO.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveRecord.h"

using Vantor::SaveFile;
using Vantor::SaveFileError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string text;
    try {
        text = SaveFile::decodeText(input, "fuzz");
    } catch (const SaveFileError&) {
        text = std::string(input);
    }

    DataSO asset;
    asset.reset();
    const std::string before = SaveFile::textOf(asset);
    try {
        SaveFile::applyText(asset, text, "fuzz");
    } catch (const SaveFileError&) {
        // Rejected members keep their values; the rest is checked below all the same.
    }
    const std::string after = SaveFile::textOf(asset);
    (void)asset.getField("version");

    DataSO reread;
    SaveFile::applyText(reread, SaveFile::decodeText(Vantor::encodeSaveRecord(after), "again"), "again");
    if (SaveFile::textOf(reread) != after) std::abort();

    DataSO untouched;
    untouched.reset();
    std::string error;
    if (!host::applyFieldsJson(untouched, text, error) && SaveFile::textOf(untouched) != before) std::abort();
    return 0;
}
