// Replacing a file's bytes so that nothing leaves it half-written: not a full disk, not a
// read-only folder, not a crash, not a kill at any moment.
//
// Replace writes the new bytes to a temporary file beside the target, flushes it to the disk,
// gives it the target's owner, group and mode, renames it over the target and then flushes the
// folder, so that after a power cut the name holds the old file or the new one, whole. Where the
// file system allows it the temporary file has no name while it is written (O_TMPFILE): a kill
// then leaves nothing behind. It is linked as ".NAME.talvex-tmp" once complete and renamed at
// once. Elsewhere it is written under that name from the start.
//
// A target has that one temporary name, and whoever has the name holds an exclusive flock(2) on
// it until it is renamed. So a name that nobody holds is the leftover of a run that was killed:
// the next write of the same target removes it. A name that is held belongs to a run writing the
// same file at this moment: the write waits for it, and two runs on one file take turns.
//
// A symbolic link is written through: the file it points at is replaced and the link stays.
// Every failure throws TalvexError naming the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Strings.h"

namespace filereplace {

/// Where the new bytes wait before they take the target's place.
enum class tTemporary {
  Unnamed,  ///< without a name until complete, where the file system allows it
  Named,    ///< named from the start: what file systems without O_TMPFILE get
};

/// ".NAME.talvex-tmp", the temporary name of the file NAME in the same folder; shortened to
/// fit a file name when NAME is long (two targets that share it then take turns).
std::string TemporaryName(std::string_view name);

/// Replaces the file with the pieces, written in order. The new file takes the owner, group
/// and mode of `model` when one is named (a backup, those of its source: a copy of a private
/// file stays private), else of the file it replaces.
void Replace(const String& path, const std::vector<std::string_view>& pieces,
             tTemporary temporary = tTemporary::Unnamed, const String& model = String());

/// Overwrites the file itself with the pieces (room taken first, then write, truncate, flush),
/// so that every hard link of it sees the new bytes. A failure is reported, but a failure or a
/// kill half-way can leave the file part new and part old: only for a file whose old bytes are
/// safe elsewhere. Meanwhile it holds an exclusive flock(2) on the file, which ReadBytes
/// waits for.
void RewriteInPlace(const String& path, const std::vector<std::string_view>& pieces);

/// How many names (hard links) the file has; 0 when there is no file.
unsigned LinkCount(const String& path);

/// Throws when the file must not be written: when the user may not write it (as the system
/// tells: owner, group, access lists, a read-only file system), or when its owner has no write
/// permission. The second catches what root, whom the system lets write anything, would
/// otherwise replace: "chmod -w", "chmod u-w" and the read-only mark of a Windows share all
/// clear the owner's bit. A missing file passes, a folder does not.
void CheckWritable(const String& path);

}  // namespace filereplace
