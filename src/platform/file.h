// SPDX-License-Identifier: MIT
#pragma once
// A file on disk over POSIX descriptors with 64-bit offsets. Every failing operation throws
// FileException; Open alone reports failure through its result.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_exception.h"

// The reason given for a path that is a folder, FIFO, device or socket, from its st_mode.
Text NotRegularReason(unsigned mode);

// A new regular file in `folder` that has no name (O_TMPFILE), opened for reading and writing
// with the given mode: if the process dies, nothing of it is left. Returns the descriptor, or
// -1 with errno; EOPNOTSUPP where the kernel or the folder's file system cannot make one.
int OpenUnnamedFile(const std::string& folder, unsigned mode);
// Gives a file made by OpenUnnamedFile the name `path`; false with errno (EEXIST when the name
// is taken).
bool NameUnnamedFile(int fd, const std::string& path);
// A private file in `folder` that never outlives the process: unnamed where the file system
// allows, else made under a unique name from `prefix` and unlinked at once. Returns the
// descriptor, or -1 with errno.
int OpenAnonymousFile(const std::string& folder, const std::string& prefix);
// The descriptor of this process that `path` names through /proc/self/fd, /dev/fd, /dev/stdout
// and the like, links followed, or -1: such a name is the open file itself, whose position
// and append mode a writer must keep, not a file to be opened anew or replaced.
int DescriptorNamedBy(const std::string& path);

class File {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        modeCreate = 0x1000,
    };
    enum SeekPosition { begin, current, end };

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // modeRead opens an existing regular file for reading. modeCreate | modeReadWrite |
    // shareExclusive opens a private scratch file: created with mode 0600 or truncated, but only
    // after an exclusive lock is held and the file is known to be a regular file of ours with a
    // single link, so that neither a second user of the file nor a planted link is clobbered.
    // modeRead never waits: a FIFO, device or folder is refused at once as not a regular file.
    bool Open(const std::string& name, unsigned flags, FileException* error = nullptr);
    // Takes over an open descriptor (closed by Close and the destructor).
    void Attach(int fd, const std::string& name);
    // Takes over a descriptor that is read or written in sequence (a pipe, a terminal, another
    // process's file): reads and writes go where its own position is, never seek, and a sync
    // the file cannot have is no error.
    void AttachStream(int fd, const std::string& name);
    // Closes, throwing what the close reports: for a stream, the last word on its writes.
    void CloseChecked();
    void Close();
    // Exchanges the open files, names and positions of the two.
    void Swap(File& other);
    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }
    const std::string& GetFilePath() const { return m_name; }

    std::uint64_t Seek(std::int64_t offset, SeekPosition from);
    std::uint64_t GetPosition() const { return m_pos; }
    std::uint64_t GetLength() const;
    void SetLength(std::uint64_t length);

    // Reads at the current position and advances; returns the bytes delivered, 0 at the end.
    std::size_t Read(void* buffer, std::size_t count);
    // Writes all bytes at the current position and advances.
    void Write(const void* buffer, std::size_t count);

    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count);
    void WriteAt(std::uint64_t offset, const void* buffer, std::size_t count);
    // As WriteAt, but safe from several threads at once: the bytes do not count as written
    // for GetDoneLength or a file that syncs as it is written.
    void PutAt(std::uint64_t offset, const void* buffer, std::size_t count) const;

    // Reserves disk space for the first `length` bytes without changing the file's length,
    // where the file system can; throws when the space is not there.
    void Reserve(std::uint64_t length);
    void SyncData();

    // From here on the file is put on disk while it is written: each `chunk` bytes written at
    // its end start their write-back at once, and a write waits once more than `window` bytes
    // are on their way. So the page cache holds little of the file, the writer goes at the
    // disk's pace and a final SyncData has little left to do. Where the system cannot, nothing
    // changes.
    void SyncAsWritten(std::size_t chunk, std::size_t window);
    // How much of the file counts as done: the bytes whose write-back has finished while the
    // file syncs as it is written, else every byte written.
    std::uint64_t GetDoneLength() const;
    // Starts the write-back of all that is written and waits for the next chunk of it; false
    // once every byte written is on disk (or the file does not sync as it is written). For a
    // writer that reports progress between the chunks of the last flush.
    bool SyncStep();

private:
    [[noreturn]] void Fail(int err) const;
    void NoteWritten(std::uint64_t end);
    void StartWriteBack(std::uint64_t end);
    void WaitWriteBack(std::uint64_t end);

    int m_fd = -1;
    bool m_stream = false;
    std::uint64_t m_pos = 0;
    std::string m_name;
    std::uint64_t m_written = 0;  // the end of the bytes written
    std::size_t m_chunk = 0;      // 0: the file is not synced as it is written
    std::size_t m_window = 0;
    std::uint64_t m_started = 0;  // write-back started up to here
    std::uint64_t m_synced = 0;   // write-back finished up to here
};
