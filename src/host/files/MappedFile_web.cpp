/*
 * Reads the whole file into a vector owned by the returned object, so data() is valid only while a
 * shared_ptr to it lives.
 */
#include "host/files/MappedFile.h"

#include <fstream>
#include <vector>

namespace host {

struct MappedFile::Storage {
    std::vector<uint8_t> bytes;
};

std::shared_ptr<const MappedFile> MappedFile::open(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    // The stream was opened at its end, so the position is the size; a failed tellg gives -1 and
    // is refused too.
    const std::streamoff size = in.tellg();
    if (size <= 0) return nullptr;
    auto storage = std::make_unique<Storage>();
    storage->bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(storage->bytes.data()), static_cast<std::streamsize>(size))) return nullptr;
    std::shared_ptr<MappedFile> file(new MappedFile());
    file->_data = storage->bytes.data();
    file->_size = storage->bytes.size();
    // Moves only the owning pointer; the vector stays put, so _data remains valid.
    file->_storage = std::move(storage);
    return file;
}

MappedFile::~MappedFile() = default;

}  // namespace host
