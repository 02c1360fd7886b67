// ./play --export FILE and ./play --import FILE: a copy of the progress written to a file, or a
// copy read from one replacing the progress, on the store without opening a window.
#pragma once

#include <string>

namespace desktop {

enum class CopyDirection { Export, Import };

/// Runs the command on the store file `storePath`; the exit status: 0 done, 1 the store or the
/// file could not be read or written, 2 the copy was refused (nothing changed), 3 another copy
/// of the game holds the store.
int RunCopyCommand(CopyDirection direction, const std::string& file, const std::string& storePath);

} // namespace desktop
