// Feeds arbitrary bytes to the save-record reader. Besides the sanitizers' checks it asserts that
// whatever the reader accepts survives a write and a read again, and that the writer's output of
// the input taken as text is read back unchanged.

#include "persistence/SaveRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const Vantor::DecodedSaveRecord decoded = Vantor::decodeSaveRecord(input);
    if (decoded.ok()) {
        const std::string again = Vantor::encodeSaveRecord(decoded.text);
        // The writer uses the shortest length field, so it never needs more bytes than the input.
        if (again.size() > size) std::abort();
        const Vantor::DecodedSaveRecord reread = Vantor::decodeSaveRecord(again);
        if (!reread.ok() || reread.text != decoded.text) std::abort();
    } else if (!decoded.text.empty()) {
        std::abort();
    }

    const Vantor::DecodedSaveRecord wrapped = Vantor::decodeSaveRecord(Vantor::encodeSaveRecord(input));
    if (!wrapped.ok() || wrapped.text != input) std::abort();
    return 0;
}
