// The temporaries that a save writes its new file into before renaming it
// over the old one, made so that no other process, in this PID namespace or
// another, and no other user can guess one's name or stand in its way.
// Private to settings/ (file_replace.cpp).
//
// The rule, for a file named <name>:
// - A temporary is named "<name>.<16 lower-case hexadecimal digits>.tmp",
//   the digits drawn from the system's random source (getrandom) for each
//   one, and created exclusively (O_EXCL, never through a link). A name
//   already taken, by anything at all, gives way to a freshly drawn one.
// - Its save locks it (flock, exclusive) right after creating it, before
//   writing anything, and holds the lock until it is renamed or removed; a
//   save that ends in any way, killed included, lets the lock go with its
//   process.
// - A leftover is a temporary that no process holds locked: a regular file
//   of the running user's (the effective user id), named in exactly that
//   form. A save removes the leftovers of its file after it succeeds, each
//   while holding its lock, so never a file a save under way still holds.
// - Nothing else in the folder is ever opened for writing, locked or
//   removed: another user's file, a folder, a FIFO, a device, a socket or a
//   link, under whatever name, and every name of another form.
// No process id takes part, so saves in separate PID namespaces sharing a
// folder never take each other's temporaries. Where the file system has no
// flock, a temporary is made unlocked and no leftover is ever removed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/descriptor.h"

namespace quillmark::temporary_file {

struct Temporary {
  Descriptor fd;     // open for writing, locked
  std::string name;  // in its folder
};

// 16 lower-case hexadecimal digits from the system's random source.
std::string RandomDigits();

// A new temporary of the file `file_name` in the folder `folder`, created
// with `mode` less the umask and locked. The digits of each name tried come
// from `digits`; a name that is taken, or a file a leftover removal took
// before it was locked, gives way to the next, up to 64 names. std::nullopt
// when the folder refuses a new file or all those names were taken.
std::optional<Temporary> Create(
    int folder, std::string_view file_name, mode_t mode,
    const std::function<std::string()>& digits = RandomDigits);

// Removes the leftovers of the file `file_name` in `folder` by the rule
// above. Never fails: what it cannot look at or remove stays.
void RemoveLeftovers(int folder, std::string_view file_name);

}  // namespace quillmark::temporary_file
