#include "standin/windowing/module_resources.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/module_resource_format.h"

namespace standin {

namespace {
struct Segment {
  ElfW(Addr) start;  // link-time address
  ElfW(Addr) end;
};

// What the loader knows of one module, copied out so the file is read outside its lock.
struct LoadedModule {
  bool found = false;
  std::string path;
  std::uintptr_t base = 0;
  std::vector<Segment> fileBacked;  // loaded segments, as far as they come from the file
};

struct ModuleQuery {
  std::uintptr_t base;
  LoadedModule module;
};

int CollectModule(dl_phdr_info* info, size_t, void* data) {
  auto* query = static_cast<ModuleQuery*>(data);
  if (info->dlpi_addr != query->base) return 0;
  LoadedModule& module = query->module;
  module.found = true;
  module.base = info->dlpi_addr;
  // The main program has no name here; its file is reachable all the same.
  module.path = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : "/proc/self/exe";
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD) module.fileBacked.push_back({ph.p_vaddr, ph.p_vaddr + ph.p_filesz});
  }
  return 1;
}

struct AddressQuery {
  std::uintptr_t address;
  HINSTANCE module;
};

int FindAddress(dl_phdr_info* info, size_t, void* data) {
  auto* query = static_cast<AddressQuery*>(data);
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    const std::uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    if (ph.p_type == PT_LOAD && query->address >= start && query->address - start < ph.p_memsz) {
      query->module = reinterpret_cast<HINSTANCE>(info->dlpi_addr);
      return 1;
    }
  }
  return 0;
}

class FileReader {
 public:
  explicit FileReader(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0)
      size = static_cast<std::uint64_t>(info.st_size);
  }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader() {
    if (fd >= 0) close(fd);
  }
  // Whether [offset, offset + length) lies inside the file.
  bool Holds(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size && length <= size - offset;
  }
  bool Read(std::uint64_t offset, void* out, std::size_t length) const {
    if (fd < 0 || !Holds(offset, length)) return false;
    auto* bytes = static_cast<char*>(out);
    while (length > 0) {
      const ssize_t n = pread(fd, bytes, length, static_cast<off_t>(offset));
      if (n <= 0) return false;
      bytes += n;
      offset += static_cast<std::uint64_t>(n);
      length -= static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int fd;
  std::uint64_t size = 0;
};

// The header of the named section in the ELF file, if the file has one.
bool FindSection(const FileReader& file, const char* wanted, ElfW(Shdr) & out) {
  ElfW(Ehdr) eh{};
  if (!file.Read(0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_shentsize != sizeof(ElfW(Shdr)) ||
      eh.e_shoff == 0) {
    return false;
  }
  auto sectionHeader = [&](std::uint64_t index, ElfW(Shdr) & sh) {
    return file.Read(eh.e_shoff + index * sizeof(ElfW(Shdr)), &sh, sizeof sh);
  };
  // Large counts and string-table indices live in the first section header.
  ElfW(Shdr) first{};
  if (!sectionHeader(0, first)) return false;
  const std::uint64_t count = eh.e_shnum != 0 ? eh.e_shnum : first.sh_size;
  const std::uint64_t namesIndex = eh.e_shstrndx != SHN_XINDEX ? eh.e_shstrndx : first.sh_link;
  ElfW(Shdr) names{};
  if (count > UINT64_MAX / sizeof(ElfW(Shdr)) ||
      !file.Holds(eh.e_shoff, count * sizeof(ElfW(Shdr))) || namesIndex >= count ||
      !sectionHeader(namesIndex, names) || names.sh_type != SHT_STRTAB ||
      !file.Holds(names.sh_offset, names.sh_size)) {
    return false;
  }
  const std::size_t wantedLength = std::strlen(wanted) + 1;
  std::vector<char> name(wantedLength);
  for (std::uint64_t i = 1; i < count; ++i) {
    ElfW(Shdr) sh{};
    if (!sectionHeader(i, sh)) return false;
    if (sh.sh_name >= names.sh_size || names.sh_size - sh.sh_name < wantedLength) continue;
    if (file.Read(names.sh_offset + sh.sh_name, name.data(), wantedLength) &&
        std::memcmp(name.data(), wanted, wantedLength) == 0) {
      out = sh;
      return true;
    }
  }
  return false;
}

// The module's resource section as it lies in memory, or empty when it has none.
std::span<const std::uint8_t> ResourceSection(const LoadedModule& module) {
  ElfW(Shdr) sh{};
  if (!FindSection(FileReader(module.path), MODULE_RESOURCE_SECTION, sh)) return {};
  if (sh.sh_type != SHT_PROGBITS || !(sh.sh_flags & SHF_ALLOC)) return {};
  // The file on disk may no longer be the one loaded: read only what a loaded segment maps.
  const ElfW(Addr) start = sh.sh_addr;
  const bool mapped =
      std::any_of(module.fileBacked.begin(), module.fileBacked.end(), [&](const Segment& s) {
        return start >= s.start && start <= s.end && sh.sh_size <= s.end - start;
      });
  if (!mapped) return {};
  return {reinterpret_cast<const std::uint8_t*>(module.base + start),
          static_cast<std::size_t>(sh.sh_size)};
}

std::span<const std::uint8_t> FindInSection(std::span<const std::uint8_t> section,
                                            std::uint16_t type, std::uint16_t id,
                                            std::uint16_t language) {
  ModuleResourceHeader header{};
  if (section.size() < sizeof header) return {};
  std::memcpy(&header, section.data(), sizeof header);
  if (header.magic != MODULE_RESOURCE_MAGIC ||
      header.count > (section.size() - sizeof header) / sizeof(ModuleResourceEntry)) {
    return {};
  }
  for (std::uint32_t i = 0; i < header.count; ++i) {
    ModuleResourceEntry entry{};
    std::memcpy(&entry, section.data() + sizeof header + i * sizeof entry, sizeof entry);
    if (entry.type != type || entry.id != id || entry.language != language) continue;
    if (entry.offset > section.size() || entry.size > section.size() - entry.offset) return {};
    return section.subspan(entry.offset, entry.size);
  }
  return {};
}
}  // namespace

std::span<const std::uint8_t> FindModuleResource(HINSTANCE module, std::uint16_t type,
                                                 std::uint16_t id, std::uint16_t language) {
  ModuleQuery query{reinterpret_cast<std::uintptr_t>(module), {}};
  dl_iterate_phdr(CollectModule, &query);
  if (!query.module.found) return {};
  return FindInSection(ResourceSection(query.module), type, id, language);
}

HINSTANCE ModuleOfAddress(const void* address) {
  AddressQuery query{reinterpret_cast<std::uintptr_t>(address), nullptr};
  dl_iterate_phdr(FindAddress, &query);
  return query.module;
}

}  // namespace standin
