#pragma once

#include <QString>

namespace vinorium {

// The folders the programs read and write. Tests and power users point them
// elsewhere with VINORIUM_CONFIG_DIR and VINORIUM_DATA_DIR.
namespace paths {

// Settings folder: $VINORIUM_CONFIG_DIR, else $XDG_CONFIG_HOME/Vinorium
// (~/.config/Vinorium).
QString configDir();

// Data folder (default cellar, label pictures, help): $VINORIUM_DATA_DIR, else
// $XDG_DATA_HOME/Vinorium (~/.local/share/Vinorium). This is what the program
// calls its own directory.
QString dataDir();

// Folder where label pictures are copied: the data folder followed by "Images".
QString imagesDir();

// Folder of the files installed with the programs (the user guide), found
// from the running program's own folder, never from the working directory:
//   - installed: the program's folder followed by the relative path from the
//     installed programs to the installed data, fixed at configure time
//     (/usr/bin/vinorium → /usr/bin/../share/vinorium), so that a tree
//     unpacked anywhere (a package extracted into a temporary root) finds its
//     own copy and nothing else;
//   - run from the build folder: when that folder does not exist, the build's
//     copy, share/vinorium in the nearest of the program's folder and its two
//     parents that holds CMakeCache.txt (build/src/startup/vinorium →
//     build/share/vinorium).
// When neither exists, the installed location, so that a message can name it.
QString resourceDir();

// The same lookup from a given program folder; resourceDir() passes the
// running program's.
QString resourceDirFor(const QString& programDir);

// The relative path from the installed programs to the installed resource
// folder, as configured ("../share/vinorium").
QString installedResourceRelativePath();

// The user guide, a folder of HTML pages opening on index.html: resourceDir()
// followed by "help".
QString helpDir();

}  // namespace paths
}  // namespace vinorium
