#include "model/map_file.h"

#include "model/save_file.h"

MapLoadResult LoadMapFile(const std::string& path, CMapStore& store,
                          const std::string& scratchName, CMapProgress* progress)
{
    CFile file;
    CFileException error(CFileException::none, 0, "", "");
    if (!file.Open(path, CFile::modeRead, &error))
        throw error;
    CArchive ar(file, CArchive::load);
    return ReadMap(ar, store, scratchName, progress);
}

void SaveMapFile(const std::string& path, CMapStore& store, int width, int height,
                 CMapProgress* progress)
{
    CSaveFile save(path);
    CArchive ar(save.File(), CArchive::store);
    WriteMap(ar, store, width, height, progress);
    ar.Close();
    save.Commit();
}
