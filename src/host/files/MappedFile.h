// A file's bytes, read-only, for readers that pick a few parts out of a large file (a font's
// tables and the outlines of the glyphs drawn). On the desktop the file is mapped: only the pages
// read become resident, and they are the system's page cache, shared with every other reader of
// the file. In the browser it is read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace host {

class MappedFile {
public:
    // The file at `path`; nullptr when it is missing, not a regular file, empty or unreadable.
    static std::shared_ptr<const MappedFile> open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* data() const { return _data; }
    std::size_t size() const { return _size; }

private:
    MappedFile() = default;
    const uint8_t* _data = nullptr;
    std::size_t _size = 0;
    struct Storage;
    std::unique_ptr<Storage> _storage;  // what holds the bytes: the mapping, or a copy
};

}  // namespace host
