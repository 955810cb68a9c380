#include "model/map_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "model/save_file.h"

namespace {

// The description of a scratch must name the map wherever the editor is started next.
std::string Absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    std::vector<char> cwd(4096);
    if (!::getcwd(cwd.data(), cwd.size()))
        return path;
    return std::string(cwd.data()) + "/" + path;
}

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

MapLoadResult ScanMapFile(const std::string& path, MapProgress* progress, CellCounts* counts,
                          const MapReadOptions& options)
{
    File file;
    FileException error(FileException::none, 0, "", "");
    if (!file.Open(path, File::modeRead, &error))
        throw error;
    Archive ar(file, Archive::load);
    return ScanMap(ar, progress, counts, options);
}

void SaveMapFile(const std::string& path, MapStore& store, int width, int height,
                 MapProgress* progress)
{
    SaveFile save(path);
    Archive ar(save.GetFile(), Archive::store);
    WriteMap(ar, store, width, height, progress);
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
    SaveFile save(to);
    // Written in place over the file read: the old content is read from its copy.
    struct stat source {};
    struct stat target {};
    if (save.IsInPlace() && ::fstat(file.Handle(), &source) == 0 &&
        ::fstat(save.GetFile().Handle(), &target) == 0 && source.st_dev == target.st_dev &&
        source.st_ino == target.st_ino &&
        !file.Open(save.GetOldContentPath(), File::modeRead, &error))
        throw error;
    Archive in(file, Archive::load);
    Archive out(save.GetFile(), Archive::store);
    const MapLoadResult result = CopyMap(in, out, progress);
    if (result.status == MapLoadResult::loaded) {
        out.Close();
        save.Commit();
    }
    return result;
}
