// SPDX-License-Identifier: MIT
#include "model/map_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <unistd.h>

#include <vector>

#include "model/save_file.h"

namespace {

// The description of a scratch must name the map wherever the editor is started next.
std::string Absolute(const std::string& path)
{
    // An empty or absolute path comes back as it is; otherwise the working directory goes in
    // front, so "maps/a" in /home/u becomes "/home/u/maps/a". Dots and symbolic links are not
    // resolved.
    if (path.empty() || path[0] == '/')
        return path;
    std::vector<char> cwd(4096);
    // With no working directory to be had, or one too long for the buffer, the path stays relative
    // instead of failing the load.
    if (!::getcwd(cwd.data(), cwd.size()))
        return path;
    return std::string(cwd.data()) + "/" + path;
}

// Shared by both LoadMapFile overloads: Scratch is either a ScratchFolder or a scratch name, and
// goes to ReadMap unchanged.
template <typename Scratch>
MapLoadResult Load(const std::string& path, MapStore& store, const Scratch& scratch,
                   MapProgress* progress, const MapReadOptions& options)
{
    File file;
    FileException error(FileException::none, 0, "", "");
    if (!file.Open(path, File::modeRead, &error))
        throw error;
    Archive ar(file, Archive::load);
    const MapLoadResult result = ReadMap(ar, store, scratch, progress, options);
    // The store takes the path only once the map is fully loaded; with any other status this step
    // is skipped and the caller gets the status.
    if (result.status == MapLoadResult::loaded)
        store.SetMapPath(Absolute(path));
    return result;
}

}  // namespace

MapLoadResult LoadMapFile(const std::string& path, MapStore& store, const ScratchFolder& folder,
                          MapProgress* progress, const MapReadOptions& options)
{
    return Load(path, store, folder, progress, options);
}

MapLoadResult LoadMapFile(const std::string& path, MapStore& store, const std::string& scratchName,
                          MapProgress* progress, const MapReadOptions& options)
{
    return Load(path, store, scratchName, progress, options);
}

// Three cases: an ordinary path is opened by name, a descriptor on a regular file is duplicated,
// and a descriptor on anything else, such as a pipe, is first copied whole into an anonymous
// scratch file.
void OpenMapSource(const std::string& path, File& file, const ScratchFolder& folder)
{
    const int own = DescriptorNamedBy(path);
    if (own < 0) {
        FileException error(FileException::none, 0, "", "");
        if (!file.Open(path, File::modeRead, &error))
            throw error;
        return;
    }
    struct stat st {};
    if (::fstat(own, &st) != 0)
        throw FileException::FromErrno(errno, path);
    if (S_ISREG(st.st_mode)) {
        // A duplicate gives the File a descriptor of its own to hold, while `own` stays open. The
        // two share one file offset.
        const int fd = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            throw FileException::FromErrno(errno, path);
        file.Attach(fd, path);
        return;
    }
    folder.Prepare();
    const int copy = OpenAnonymousFile(folder.Path(), "input-");
    if (copy < 0)
        throw FileException::FromErrno(errno, folder.Path());
    File scratch;
    scratch.Attach(copy, folder.Path());
    const int input = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
    if (input < 0)
        throw FileException::FromErrno(errno, path);
    File in;
    in.AttachStream(input, path);
    std::vector<char> buffer(std::size_t{1} << 20);
    // Copies in pieces of up to 1 MiB until a read returns 0, so memory use does not grow with the
    // input.
    while (const std::size_t n = in.Read(buffer.data(), buffer.size()))
        scratch.Write(buffer.data(), n);
    // Read under the input's name, which its messages give.
    const int fd = ::fcntl(copy, F_DUPFD_CLOEXEC, 0);
    // This second descriptor keeps the anonymous file alive once `scratch` goes out of scope.
    if (fd < 0)
        throw FileException::FromErrno(errno, path);
    file.Attach(fd, path);
}

MapLoadResult ScanMapFile(const std::string& path, MapProgress* progress, CellCounts* counts,
                          const MapReadOptions& options)
{
    File file;
    FileException error(FileException::none, 0, "", "");
    if (!file.Open(path, File::modeRead, &error))
        throw error;
    return ScanMapFile(file, progress, counts, options);
}

MapLoadResult ScanMapFile(File& file, MapProgress* progress, CellCounts* counts,
                          const MapReadOptions& options)
{
    Archive ar(file, Archive::load);
    return ScanMap(ar, progress, counts, options);
}

void SaveMapFile(const std::string& path, MapStore& store, int width, int height,
                 MapProgress* progress)
{
    SaveFile save(path);
    Archive ar(save.GetFile(), Archive::store);
    WriteMap(ar, store, width, height, progress);
    // The archive buffers, so it is closed before Commit to get its last bytes into the file. An
    // exception from WriteMap or Close skips Commit.
    ar.Close();
    save.Commit();
}

void SaveBlankMapFile(const std::string& path, int width, int height, MapProgress* progress)
{
    SaveFile save(path);
    Archive ar(save.GetFile(), Archive::store);
    WriteBlankMap(ar, width, height, progress);
    ar.Close();
    save.Commit();
}

MapLoadResult CopyMapFile(const std::string& from, const std::string& to, MapProgress* progress)
{
    File file;
    FileException error(FileException::none, 0, "", "");
    if (!file.Open(from, File::modeRead, &error))
        throw error;
    return CopyMapFile(file, to, progress);
}

// Call this after the SaveFile is made and before anything is read from `source`. When the save
// writes straight into the very file being read, `source` is reopened on the old content, as the
// copy would otherwise read what it is itself writing.
void ReadOldContentWhenInPlace(File& source, SaveFile& save)
{
    FileException error(FileException::none, 0, "", "");
    struct stat from {};
    struct stat target {};
    // Device and inode together identify a file, so a hard link or another spelling of the path is
    // recognised as well. Open stands last in the chain and runs only when all the other tests
    // hold; if either fstat fails, `source` is left as it is.
    if (save.IsInPlace() && ::fstat(source.Handle(), &from) == 0 &&
        ::fstat(save.GetFile().Handle(), &target) == 0 && from.st_dev == target.st_dev &&
        from.st_ino == target.st_ino &&
        !source.Open(save.GetOldContentPath(), File::modeRead, &error))
        throw error;
}

MapLoadResult CopyMapFile(File& file, const std::string& to, MapProgress* progress)
{
    SaveFile save(to);
    ReadOldContentWhenInPlace(file, save);
    Archive in(file, Archive::load);
    Archive out(save.GetFile(), Archive::store);
    const MapLoadResult result = CopyMap(in, out, progress);
    // Only a complete copy is committed; any other status goes back to the caller without Commit.
    if (result.status == MapLoadResult::loaded) {
        out.Close();
        save.Commit();
    }
    return result;
}
