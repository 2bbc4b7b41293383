#pragma once
// The file a command writes, put in place only when it is whole.
//
// For a path the bytes go to a hidden temporary file in the same folder, which Commit
// renames over the path in one step (over the file a symbolic link points to, not the
// link). For "-", and for a path that is no plain file (/dev/null, a named pipe), they go
// to an anonymous temporary file that Commit copies there: renaming over a device would
// replace it. Until then the path keeps what it held, and a failure (or an interrupt)
// removes the temporary file: no partial file is ever left behind.

#include <cstdio>
#include <optional>
#include <string>

#include <sys/types.h>

class StagedOutput {
public:
    // A Failure naming the path when its folder cannot take a file.
    explicit StagedOutput(const std::string& path);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Seekable, open for writing.
    std::FILE* File() const { return file_; }
    // The path, or "standard output".
    const std::string& Name() const { return name_; }

    void Commit();

private:
    void CopyToDestination();
    void Discard();

    std::string path_; // where the file goes: "-" or the path, links resolved
    std::string name_;
    std::string temporary_; // empty when the file is anonymous
    std::FILE* file_ = nullptr;
    std::optional<mode_t> mode_; // of the file replaced
};
