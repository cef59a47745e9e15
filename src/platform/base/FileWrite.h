#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a
// temporary file beside the target, are flushed to the device, and only then is the
// temporary renamed over the target. A reader (or a later run) sees either the old file or
// all of the new one. A special file (IsSpecialFile) is written straight instead.

#include <string>
#include <string_view>

namespace Engine {

// False (with `error` saying why) when any step fails; the target is then left as it was
// and the temporary file is removed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// The temporary name used for `path` by this process.
std::string TemporaryNameFor(const std::string& path);

// Whether a whole-file write to `path` can be tried: the path is no folder and its folder
// (made when missing) takes new files, or it is a special file open for writing.
bool CanWriteFileAt(const std::string& path);

// True for an existing path that is neither a regular file nor a folder (a device such as
// /dev/stdout, a pipe): such a target is written straight, as it cannot be renamed over.
bool IsSpecialFile(const std::string& path);

}  // namespace Engine
