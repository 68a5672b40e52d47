// The game in progress kept on disk, so that a crash or a kill loses nothing.
//
// A running program keeps its game in a hidden file of its own beside the
// saved games, games/.recovery-<id>.kvg, replaced whole at every change
// (durablefile.h); hidden, so that the saved games' listings and the Open
// dialog do not show the game twice. While it runs, the program holds a lock
// (flock) on games/.recovery-<id>.lock. The system lets go of a lock when its
// process ends, however it ends, so a recovery file whose lock can be taken
// was left by a program that did not end normally; one whose lock is held
// belongs to a program still running, and two programs never share one. The
// id is the process id, with a suffix when that name is taken.
#pragma once

#include <string>
#include <vector>

#include "text/gamedata.h"

namespace korvel {

// This program's recovery file.
class RecoveryFile {
public:
    RecoveryFile() = default;
    // Lets go of the lock and leaves the file: a game whose program did not
    // end through Remove is found again at the next start.
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile&) = delete;
    RecoveryFile& operator=(const RecoveryFile&) = delete;

    // Replaces the recovery file beneath root's games folder (made when it
    // is missing) with text. The first write claims the file; one that an
    // ended program left under the same name is first kept as an auto-save,
    // as RescueAbandonedGames would. Throws IoError.
    void Write(const std::string& root, const std::string& text);
    // Removes the file and its lock: the game was left the normal way.
    void Remove();
    // The file written, "" before the first write and after Remove.
    const std::string& Path() const { return path_; }

private:
    bool StillLocked() const;
    int lock_ = -1;
    int owner_ = 0;  // the process that took the lock
    std::string folder_;
    std::string id_;
    std::string path_;
};

// A game found in a recovery file left behind.
struct RecoveredGame {
    std::string savedAs;  // the numbered auto-save that now holds it
    tgamefileread read;   // the game as read back; !read.Ok when it is none
};

// Finds the recovery files beneath root's games folder whose programs ended
// without removing them. Each one holding a ply is kept as the next numbered
// auto-save before its file is removed, so that the game is never lost
// whatever the player answers; one without a ply is removed. Returns the
// games kept, the most recently written first. Files of running programs are
// not touched, and one that cannot be kept now (a full disk) stays for the
// next start.
std::vector<RecoveredGame> RescueAbandonedGames(const std::string& root);

}  // namespace korvel
