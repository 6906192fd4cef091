/*
 * Reads the names of the shared libraries a 64-bit ELF file depends on, straight from its headers
 * and without loading it. ReadNeededLibraries checks the file header, reads the program headers
 * and finds the dynamic segment. It collects the segment's DT_NEEDED offsets and the string table
 * location, then maps the table's load address to a file offset through the loadable segment that
 * covers it. Finally it copies each name out. All reads go through ReadAt by absolute offset, and
 * FFileDescriptor closes the file on every return path.
 */
#include "HAL/ElfDependencies.h"
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
	/** Closes a file descriptor when it goes out of scope. */
	struct FFileDescriptor
	{
		// A negative value means the open failed, and nothing is closed.
		int Descriptor;
		~FFileDescriptor()
		{
			if (Descriptor >= 0)
			{
				close(Descriptor);
			}
		}
	};

	// pread can return fewer bytes than asked, so the loop keeps reading until Size bytes are in.
	// End of file (0) or an error (negative) fails the whole read; the descriptor's own position
	// is never moved.
	bool ReadAt(int Descriptor, void* Buffer, size_t Size, off_t Offset)
	{
		char* Out = static_cast<char*>(Buffer);
		while (Size > 0)
		{
			const ssize_t Read = pread(Descriptor, Out, Size, Offset);
			if (Read <= 0)
			{
				return false;
			}
			Out += Read;
			Size -= (size_t)Read;
			Offset += Read;
		}
		return true;
	}
}

bool ElfDependencies::ReadNeededLibraries(const std::string& Path, std::vector<std::string>& OutNeeded)
{
	FFileDescriptor File{open(Path.c_str(), O_RDONLY | O_CLOEXEC)};
	if (File.Descriptor < 0)
	{
		return false;
	}

	Elf64_Ehdr Header;
	// Rejects anything that is not a 64-bit ELF file with standard-size program headers, and caps
	// the header count at 4096 so a corrupt count cannot request a huge allocation.
	if (!ReadAt(File.Descriptor, &Header, sizeof(Header), 0) || std::memcmp(Header.e_ident, ELFMAG, SELFMAG) != 0 || Header.e_ident[EI_CLASS] != ELFCLASS64 ||
		Header.e_phentsize != sizeof(Elf64_Phdr) || Header.e_phnum == 0 || Header.e_phnum > 4096)
	{
		return false;
	}

	std::vector<Elf64_Phdr> Segments(Header.e_phnum);
	if (!ReadAt(File.Descriptor, Segments.data(), Segments.size() * sizeof(Elf64_Phdr), (off_t)Header.e_phoff))
	{
		return false;
	}

	const Elf64_Phdr* Dynamic = nullptr;
	for (const Elf64_Phdr& Segment : Segments)
	{
		if (Segment.p_type == PT_DYNAMIC)
		{
			Dynamic = &Segment;
		}
	}
	// A dynamic segment over 1 MiB is handled the same way: true is returned with nothing added.
	// If several PT_DYNAMIC entries exist, the last one is used.
	if (Dynamic == nullptr || Dynamic->p_filesz == 0 || Dynamic->p_filesz > (1u << 20))
	{
		// A library without a dynamic section needs nothing.
		return true;
	}

	// The entry count rounds down: a 400-byte segment with 16-byte entries gives 25, and a
	// trailing partial entry is not read.
	std::vector<Elf64_Dyn> Entries(Dynamic->p_filesz / sizeof(Elf64_Dyn));
	if (!ReadAt(File.Descriptor, Entries.data(), Entries.size() * sizeof(Elf64_Dyn), (off_t)Dynamic->p_offset))
	{
		return false;
	}

	Elf64_Addr StringTableAddress = 0;
	Elf64_Xword StringTableSize = 0;
	std::vector<Elf64_Xword> NeededOffsets;
	for (const Elf64_Dyn& Entry : Entries)
	{
		if (Entry.d_tag == DT_NULL)
		{
			break;
		}
		if (Entry.d_tag == DT_NEEDED)
		{
			NeededOffsets.push_back(Entry.d_un.d_val);
		}
		else if (Entry.d_tag == DT_STRTAB)
		{
			StringTableAddress = Entry.d_un.d_ptr;
		}
		else if (Entry.d_tag == DT_STRSZ)
		{
			StringTableSize = Entry.d_un.d_val;
		}
	}
	if (NeededOffsets.empty())
	{
		return true;
	}
	// Needed entries with no string table size, or with a size over 16 MiB, are an error rather
	// than an empty result.
	if (StringTableSize == 0 || StringTableSize > (16u << 20))
	{
		return false;
	}

	// The string table is given by its address once loaded; the loadable segment that holds it maps it to the file.
	off_t StringTableOffset = -1;
	for (const Elf64_Phdr& Segment : Segments)
	{
		// Example: a table at address 0x400300 in a segment loaded at 0x400000 from file offset 0
		// lies at file offset 0x300; the whole table must fit in the file-backed part of the
		// segment.
		if (Segment.p_type == PT_LOAD && StringTableAddress >= Segment.p_vaddr && StringTableAddress + StringTableSize <= Segment.p_vaddr + Segment.p_filesz)
		{
			StringTableOffset = (off_t)(StringTableAddress - Segment.p_vaddr + Segment.p_offset);
			break;
		}
	}
	if (StringTableOffset < 0)
	{
		return false;
	}

	// One extra zero byte past the table ends the last name even if the table has no final
	// terminator.
	std::vector<char> Strings(StringTableSize + 1, '\0');
	if (!ReadAt(File.Descriptor, Strings.data(), StringTableSize, StringTableOffset))
	{
		return false;
	}
	for (Elf64_Xword Offset : NeededOffsets)
	{
		// An offset outside the table is skipped rather than failing; names are appended after
		// whatever OutNeeded already holds.
		if (Offset < StringTableSize)
		{
			OutNeeded.emplace_back(Strings.data() + Offset);
		}
	}
	return true;
}
