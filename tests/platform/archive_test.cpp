// SPDX-License-Identifier: MIT
#include "platform/archive.h"

#include <cstring>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

std::vector<std::string> ReadLines(const std::string& bytes, std::size_t bufferSize)
{
    TempDir dir;
    dir.write("f", bytes);
    File file;
    EXPECT_TRUE(file.Open(dir.file("f"), File::modeRead));
    Archive ar(file, Archive::load, bufferSize);
    std::vector<std::string> lines;
    std::string line;
    while (ar.ReadString(line))
        lines.push_back(line);
    return lines;
}

TEST(Archive, ReadStringLineEnds)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* name;
        std::string bytes;
        Lines lines;
    } rows[] = {
        {"LF", "ab\ncd\n", {"ab", "cd"}},
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"lone CR takes the next character", "ab\rXcd\n", {"ab", "cd"}},
        {"CR at the end", "ab\r", {"ab"}},
        {"no final end", "ab\ncd", {"ab", "cd"}},
        {"empty lines", "\n\n", {"", ""}},
        {"empty file", "", {}},
    };
    for (const auto& r : rows)
        for (std::size_t buffer : {1u, 2u, 3u, 4096u}) {
            SCOPED_TRACE(std::string(r.name) + ", buffer " + std::to_string(buffer));
            EXPECT_EQ(ReadLines(r.bytes, buffer), r.lines);
        }
}

TEST(Archive, ReadDeliversWhatIsThereAndKeepsLongLinesBounded)
{
    TempDir dir;
    dir.write("f", std::string(100, 'x') + "\nabc");
    File file;
    ASSERT_TRUE(file.Open(dir.file("f"), File::modeRead));
    Archive ar(file, Archive::load, 8);
    std::string line;
    ASSERT_TRUE(ar.ReadString(line, 10));
    EXPECT_EQ(line, std::string(10, 'x'));  // the rest of the line is dropped, not kept
    char buf[8] = {};
    EXPECT_EQ(ar.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "ab");
    EXPECT_EQ(ar.Read(buf, 8), 1u);
    EXPECT_EQ(ar.Read(buf, 8), 0u);
    EXPECT_FALSE(ar.ReadString(line));
}

TEST(Archive, WriteStringIsBufferedAndUnchanged)
{
    TempDir dir;
    File file;
    ASSERT_TRUE(file.Open(dir.file("out"), File::modeCreate | File::modeReadWrite |
                                               File::shareExclusive));
    Archive ar(file, Archive::store, 4);
    ar.WriteString("3 2\n");
    ar.WriteString("a\r\nb");
    ar.WriteString(std::string(9, 'z'));
    ar.Close();
    EXPECT_EQ(dir.read("out"), "3 2\na\r\nb" + std::string(9, 'z'));
}

// Parsing in place: the bytes asked for where they lie, joined across a refill, or null.
TEST(Archive, PeekGivesTheNextBytesInOnePieceOrNothing)
{
    TempDir dir;
    dir.write("f", "abcdefghijklmnopq");
    File file;
    ASSERT_TRUE(file.Open(dir.file("f"), File::modeRead));
    Archive ar(file, Archive::load, 8);
    const struct {
        std::size_t count;
        const char* expect;  // null: none
    } rows[] = {
        {3, "abc"},
        {5, "defgh"},    // the rest of the first buffer
        {7, "ijklmno"},  // a fresh buffer
        {4, "pq"},       // joined across a refill, but the file ends: none, nothing lost
        {9, nullptr},    // more than the buffer holds: none
        {2, "pq"},
    };
    for (const auto& r : rows) {
        const char* at = ar.Peek(r.count);
        if (!r.expect || std::strlen(r.expect) < r.count) {
            EXPECT_EQ(at, nullptr) << r.count;
            continue;
        }
        ASSERT_NE(at, nullptr) << r.expect;
        EXPECT_EQ(std::string(at, r.count), r.expect);
        ar.Skip(r.count);
    }
    EXPECT_EQ(ar.Peek(1), nullptr);
    char rest[4];
    EXPECT_EQ(ar.Read(rest, sizeof rest), 0u);
}

// Formatting in place: the room offered, what is written out to make it, and the position.
TEST(Archive, SpaceInTheBufferIsOfferedWithoutACopy)
{
    TempDir dir;
    File file;
    ASSERT_TRUE(file.Open(dir.file("out"), File::modeCreate | File::modeReadWrite |
                                               File::shareExclusive));
    Archive ar(file, Archive::store, 8);
    const struct {
        std::size_t want;
        std::string fill;  // what goes into the room offered
        std::size_t room;
        std::uint64_t inFile;  // bytes in the file once the room is offered
    } rows[] = {
        {3, "abc", 8, 0},
        {5, "defgh", 5, 0},      // fits exactly
        {1, "i", 8, 8},          // a full buffer is written out first
        {20, "jklmnop", 8, 9},   // more than the buffer holds: all of the buffer
        {1, "q", 1, 9},          // what is left is enough: nothing written
        {2, "rs", 8, 17},
    };
    for (const auto& r : rows) {
        std::size_t room = 0;
        char* out = ar.GetSpace(r.want, room);
        EXPECT_EQ(room, r.room) << r.fill;
        EXPECT_EQ(file.GetLength(), r.inFile) << r.fill;
        r.fill.copy(out, r.fill.size());
        ar.CommitSpace(r.fill.size());
    }
    EXPECT_EQ(ar.GetPosition(), 19u);
    ar.Close();
    EXPECT_EQ(dir.read("out"), "abcdefghijklmnopqrs");
}

TEST(File, OpenForReadingRefusesWhatIsNotARegularFile)
{
    TempDir dir;
    File file;
    FileException error(FileException::none, 0, "", "");
    EXPECT_FALSE(file.Open(dir.path(), File::modeRead, &error));
    EXPECT_EQ(error.GetCause(), FileException::invalidFile);
    EXPECT_FALSE(file.Open(dir.file("missing"), File::modeRead, &error));
    EXPECT_EQ(error.GetCause(), FileException::fileNotFound);
    EXPECT_NE(std::string(error.what()).find(dir.file("missing")), std::string::npos);
    EXPECT_FALSE(file.IsOpen());
}

}  // namespace
