#pragma once
// Whole-file replacement that a crash cannot tear: the bytes go to a temporary
// file in the same folder, which is flushed to disk and then renamed over the
// target. A reader sees either the old file or the new one, never a mix.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace ServicesDetail {

struct AtomicWriteOptions {
    // Permission bits of the new file (before the umask, and forced with
    // fchmod when `exactMode` is set, for files only the user may read).
    mode_t mode = 0644;
    bool exactMode = false;
    // Creates missing parent folders (restricted to `folderMode` with `exactMode`).
    bool createFolders = true;
    mode_t folderMode = 0755;
};

// Replaces `path` with `data`. Returns false and sets `error` (a message that
// names the path and the failing step, never the data) when any step fails;
// the previous file is then untouched and the temporary file removed. A
// symbolic link at `path` is replaced, never written through; so is one at
// the temporary name.
[[nodiscard]] bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error,
                                       const AtomicWriteOptions& options = {});

// The same for `relativePath` (a contained relative path, "/" separators)
// below the folder `root`, written only where its real location stays inside
// `root`: the missing folders are made one at a time, and a folder that
// resolves outside it (a symbolic link pointing out) ends the write with
// `error` before anything is made or written there.
[[nodiscard]] bool writeFileAtomicallyInside(const std::string& root, const std::string& relativePath,
                                             std::string_view data, std::string& error,
                                             const AtomicWriteOptions& options = {});

// Moves a damaged file out of the way, to `path` + ".damaged" (replacing an
// older one there), so it stays for inspection while a new file takes its
// place. Returns the new name, or empty text with `error` set.
[[nodiscard]] std::string moveAside(const std::string& path, std::string& error);

// Reads the whole file; false when it cannot be opened or read.
[[nodiscard]] bool readWholeFile(const std::string& path, std::string& out);

} // namespace ServicesDetail
