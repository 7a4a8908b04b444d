/*
 * Maps a non-empty regular file read-only and shares it through an object holding the mapping's
 * address and length. Storage owns the mapping and unmaps it with the last shared_ptr, so pointers
 * from data() must not outlive that.
 */
#include "host/files/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

struct MappedFile::Storage {
    // MAP_FAILED, not null, marks "no mapping", so open can return early without a stray munmap.
    void* address = MAP_FAILED;
    std::size_t length = 0;
    ~Storage() {
        if (address != MAP_FAILED) munmap(address, length);
    }
};

std::shared_ptr<const MappedFile> MappedFile::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    auto storage = std::make_unique<Storage>();
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        storage->length = static_cast<std::size_t>(info.st_size);
        storage->address = mmap(nullptr, storage->length, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);  // the mapping stays valid without the descriptor
    if (storage->address == MAP_FAILED) return nullptr;
    std::shared_ptr<MappedFile> file(new MappedFile());
    file->_data = static_cast<const uint8_t*>(storage->address);
    file->_size = storage->length;
    file->_storage = std::move(storage);
    return file;
}

// Defaulted here because unique_ptr needs the complete Storage to delete it.
MappedFile::~MappedFile() = default;

}  // namespace host
