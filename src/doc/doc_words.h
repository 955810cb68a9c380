// SPDX-License-Identifier: MIT
#pragma once
// The words the document's jobs share for what they say: file names as shown, causes, places
// in a map file, sizes, and what a job's work threw as its result.

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "doc/job_runner.h"
#include "model/map_format.h"
#include "platform/file_exception.h"

// A job's failure that already has its words: thrown on the worker, the job's result after.
struct JobFailure {
    JobResult result;
};

// The system's bytes of a file name, and back: without a loss, whatever bytes the name holds.
std::string LocalName(const QString& path);
QString FromLocal(const std::string& text);
QString Shown(const QString& path);
// The cause of a failure on `path`: the reason alone when the error is about that file (its
// name is already in the message), the other file's name and the reason otherwise.
QString CauseOf(const FileException& e, const QString& path);
// Where a cell of the map is in its file, as editors count: "line 3, cell 2".
QString FilePlace(const MapLoadResult& result);
// A size as people read it: "1 GiB", "1.5 MiB", "300 bytes".
QString ReadableBytes(std::uint64_t bytes);
// What a job's work threw, as its result: a cancel, a failure in words of its own, a file's
// failure in the words `fileFailure` gives, anything else by what it says.
JobResult ResultOf(std::exception_ptr error,
                   const std::function<QString(const FileException&)>& fileFailure);
// The scratch or the journal failing under an edit.
QString ScratchTrouble(const Text& what);
QString ScratchTrouble(const FileException& e);
