// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program reads and writes regular files only, besides the word list that it reads.
//
// Reading (OpenRegularFile): the file is opened without blocking, so that a named pipe
// with no writer cannot hold the open, and anything but a regular file (a pipe, a device,
// a socket, a folder) is refused with a ReadError that says what it is: no read hangs or
// runs without end.
// Writing (WriteTarget): a file is replaced by a new one renamed over it. The name replaced
// is the path itself when it is a regular file or there is none; when it is a symbolic
// link that the user made (or the system, root, as /dev/stdout) to a regular file of the
// user's own, the link stays and the file it points to is replaced. Anything else (a folder, a
// device, a named pipe, a socket, a link of someone else's, a link to someone else's file or to no
// regular file) is refused with a FileError that names the file and what it is.

#include "text/fileerror.h"

#include <QString>

#include <filesystem>
#include <sys/types.h>

// What a file of that mode is, in the tool's words ("a named pipe (FIFO)") and the window's.
QString FileKindText(mode_t mode);
QString FileKindTextRu(mode_t mode);

// Opens a regular file for reading and returns its descriptor (close-on-exec, blocking
// again). -1 with errno ENOENT when there is no such file; a ReadError otherwise when it
// cannot be opened or is no regular file, its reason followed by the hints given (how to
// recover, in the window's words and the tool's).
int OpenRegularFile(const std::filesystem::path& file, const QString& windowHint = {},
                    const QString& toolHint = {});

// The regular file that replacing file replaces (see above): file itself, or the file its
// link points to, links resolved. A FileError when file may not be replaced.
std::filesystem::path WriteTarget(const std::filesystem::path& file);
